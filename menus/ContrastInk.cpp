/*
 * Recolours a caption at start and again on each update, so a background colour changed in the
 * settings reaches the text without a notification. Each pass resolves the settings colour,
 * compares its contrast with both inks and writes the winner.
 */
#include "menus/ContrastInk.h"

#include <algorithm>
#include <cmath>

#include "menus/GameSettingsController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"

namespace {

// The light a screen gives for one sRGB channel, 0 to 1.
float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(engine::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

}  // namespace

float ContrastInk::ContrastRatio(engine::Color a, engine::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, and
  // equal colours give 1.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color ContrastInk::InkFor(engine::Color background) {
  return ContrastRatio(LIGHT_INK, background) >= ContrastRatio(DARK_INK, background) ? LIGHT_INK : DARK_INK;
}

ContrastInk& ContrastInk::On(engine::Component& caption, engine::Color sceneBackground) {
  return caption.object().AddComponentWith<ContrastInk>([&](ContrastInk& ink) { ink.sceneBackground = sceneBackground; });
}

void ContrastInk::Start() { Apply(); }

void ContrastInk::Update() { Apply(); }

void ContrastInk::Apply() {
  auto* text = object().GetComponent<engine::Text>();
  if (!text) return;
  const engine::Color ink = InkFor(GameSettingsController::ColorOrDefault(sceneBackground));
  // The caption keeps its own alpha, so a fade on it is not undone.
  text->color = {ink.r, ink.g, ink.b, text->color.a};
}
