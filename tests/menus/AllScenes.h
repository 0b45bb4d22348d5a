// The scenes of the game as the layout checks walk them: each scene's builder (and the ad
// overlays over a scene of their own), the path of an element for messages, popping open what
// rests shrunk to nothing, and the shown texts fitted into their boxes as they are drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menus/mainmenu/MainMenuScene.h"
#include "menus/records/ScoreBoardScene.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextFit.h"
#include "platform/engine/UiBuilder.h"
#include "summary/GameStatsScene.h"
#include "table/scene/GameScene.h"

namespace testing_support {

struct SceneCase {
  const char* name;
  std::function<void(engine::World&)> build;
};

inline void BuildAdOverlays(engine::World&) {
  engine::ui::CreateCanvas("Canvas");
  adsdk::AdOverlay::Options interstitial;
  interstitial.networkName = "Simulated Ad Network";
  adsdk::AdOverlay::Open(interstitial);
  adsdk::AdOverlay::Options video;
  video.kind = adsdk::AdOverlay::Kind::RewardedVideo;
  video.networkName = "Simulated Ad Network";
  video.videoSeconds = 30;
  adsdk::AdOverlay::Open(video);
}

inline std::vector<SceneCase> AllScenes() {
  return {{"MainMenu", rummy::BuildMainMenuScene},
          {"ScoreBoard", rummy::BuildScoreBoardScene},
          {"Game", rummy::BuildGameScene},
          {"GameStats", rummy::BuildGameStatsScene},
          {"AdOverlay", BuildAdOverlays}};
}

inline std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name;
  for (const engine::SceneObject* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
  return path;
}

// Pops open every element that rests shrunk to nothing (dialogs, notices, buttons shown on
// demand), so that its texts are laid out as when it is shown.
inline void OpenEverything(engine::SceneObject& object) {
  if (object.localScale.x == 0 || object.localScale.y == 0) object.localScale = {1, 1, 1};
  for (const auto& child : object.children()) OpenEverything(*child);
}

// Lines for a failure message, one an indented line.
inline std::string Listed(const std::vector<std::string>& lines) {
  std::string listed;
  for (const std::string& line : lines) listed += "\n  " + line;
  return listed;
}

struct ShownText {
  const engine::Text* text;
  engine::Rect box;
  engine::FittedText fitted;
};

// Every text of the world that shows now, fitted into its box as the renderer fits it; a
// counter's rolling digits, which lie beyond their window on purpose and are clipped, left out.
inline std::vector<ShownText> FittedTexts(const engine::World& world, engine::TextMeasure& fonts) {
  std::vector<ShownText> shown;
  for (const auto& root : world.roots()) {
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
      if (!text->enabled() || text->text.empty() || text->color.a <= 0) continue;
      if (text->object().parent()->GetComponentInParent<engine::RectMask>()) continue;
      const auto& rect = *text->object().GetComponent<engine::RectTransform>();
      const engine::Rect box = rect.worldRect();
      const engine::Text::PixelSizes sizes = text->FittingSizes(rect.pixelScale());
      shown.push_back({text, box,
                       engine::FitText(fonts, text->text, sizes.largest, sizes.smallest, text->bold, text->wrap,
                                       box.width, box.height)});
    }
  }
  return shown;
}

// A drawn text may reach this many pixels past its panel: the rounding of its place.
constexpr float kTextTolerance = 2;

// The rectangle of the panel or button a text lies on: its nearest ancestor with an image
// smaller than the window; none when it lies on the background.
inline const engine::RectTransform* PanelOf(const engine::SceneObject& text, const engine::Rect& window) {
  for (const engine::SceneObject* o = text.parent(); o; o = o->parent()) {
    const auto* image = o->GetComponent<engine::Image>();
    const auto* rect = o->GetComponent<engine::RectTransform>();
    if (!image || !rect || !image->enabled()) continue;
    const engine::Rect r = rect->worldRect();
    if (r.width < window.width - 1 || r.height < window.height - 1) return rect;
  }
  return nullptr;
}

// What does not fit in the scene as it is now laid out.
inline std::vector<std::string> TextsThatDoNotFit(const engine::World& world, engine::TextMeasure& fonts) {
  std::vector<std::string> faults;
  const engine::Rect window{0, 0, float(world.screenWidth()), float(world.screenHeight())};
  for (const auto& [text, box, fitted] : FittedTexts(world, fonts)) {
    const std::string what = PathOf(text->object()) + " \"" + text->text + "\"";
    if (!fitted.fits) {
      faults.push_back(what + " does not fit " + std::to_string(int(box.width)) + "x" +
                       std::to_string(int(box.height)) + " even at " + std::to_string(fitted.pixelSize) + " px");
      continue;
    }
    // Where the fitted text is drawn: aligned in the box's width, centred in its height.
    const float w = float(fitted.width), h = float(fitted.height);
    const float x = text->alignment == engine::TextAlign::Left    ? box.x
                    : text->alignment == engine::TextAlign::Right ? box.xMax() - w
                                                                  : box.x + (box.width - w) / 2;
    const engine::Rect drawn{x, box.y + (box.height - h) / 2, w, h};
    if (const engine::RectTransform* panel = PanelOf(text->object(), window)) {
      const engine::Rect p = panel->worldRect();
      if (drawn.x < p.x - kTextTolerance || drawn.xMax() > p.xMax() + kTextTolerance || drawn.y < p.y - kTextTolerance ||
          drawn.yMax() > p.yMax() + kTextTolerance)
        faults.push_back(what + " reaches out of " + panel->object().name);
    }
  }
  return faults;
}

}  // namespace testing_support
