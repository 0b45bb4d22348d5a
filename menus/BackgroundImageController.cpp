/*
 * Applies the chosen colour at the start and again whenever the setting differs from the one last
 * seen.
 */
#include "menus/BackgroundImageController.h"

#include "menus/GameSettingsController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

void BackgroundImageController::Start() { Apply(); }

void BackgroundImageController::Update() {
  if (!GameSettingsController::SameColor(_color, GameSettingsController::Color())) Apply();
}

void BackgroundImageController::Apply() {
  if (auto* image = object().GetComponent<engine::Image>())
    image->color = GameSettingsController::ColorOrDefault(image->color);
  else if (auto* sprite = object().GetComponent<engine::SpriteRenderer>())
    sprite->color = GameSettingsController::ColorOrDefault(sprite->color);
  // Stores the setting itself, not the colour shown, because Update compares it with the setting.
  _color = GameSettingsController::Color();
}
