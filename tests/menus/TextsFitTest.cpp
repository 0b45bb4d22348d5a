// Every text of every scene fits its box, in German and in English, at the window sizes the
// game is played at: each text fits at the size it is drawn with (shrunk at most to half,
// whole words on their lines), and what it draws lies inside the panel or button it is on.
// Hidden dialogs are popped open for the check, and the ad overlays are opened over a scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "menus/mainmenu/MainMenuScene.h"
#include "menus/records/ScoreBoardScene.h"
#include "menus/scenes/GameHandOver.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextFit.h"
#include "platform/engine/UiBuilder.h"
#include "platform/sdl/FontSet.h"
#include "rules/GameState.h"
#include "table/scene/GameScene.h"
#include "summary/GameStatsScene.h"
#include "table/guidance/TutorialController.h"
#include "menus/scenes/SavedGame.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Rect;

// A drawn text may reach this many pixels past its panel: the rounding of its place.
constexpr float kTolerance = 2;

struct SceneCase {
  const char* name;
  std::function<void(engine::World&)> build;
};

void BuildAdOverlays(engine::World&) {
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

std::vector<SceneCase> Scenes() {
  return {{"MainMenu", rummy::BuildMainMenuScene},
          {"ScoreBoard", rummy::BuildScoreBoardScene},
          {"Game", rummy::BuildGameScene},
          {"GameStats", rummy::BuildGameStatsScene},
          {"AdOverlay", BuildAdOverlays}};
}

std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name;
  for (const engine::SceneObject* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
  return path;
}

// Pops open every element that rests shrunk to nothing (dialogs, notices, buttons shown on
// demand), so that its texts are laid out as when it is shown.
void OpenEverything(engine::SceneObject& object) {
  if (object.localScale.x == 0 || object.localScale.y == 0) object.localScale = {1, 1, 1};
  for (const auto& child : object.children()) OpenEverything(*child);
}

// The rectangle of the panel or button a text lies on: its nearest ancestor with an image
// smaller than the window; none when it lies on the background.
const engine::RectTransform* PanelOf(const engine::SceneObject& text, const Rect& window) {
  for (const engine::SceneObject* o = text.parent(); o; o = o->parent()) {
    const auto* image = o->GetComponent<engine::Image>();
    const auto* rect = o->GetComponent<engine::RectTransform>();
    if (!image || !rect || !image->enabled()) continue;
    const Rect r = rect->worldRect();
    if (r.width < window.width - 1 || r.height < window.height - 1) return rect;
  }
  return nullptr;
}

// What does not fit in the scene as it is now laid out.
std::vector<std::string> TextsThatDoNotFit(engine::World& world, engine::FontSet& fonts) {
  std::vector<std::string> faults;
  const Rect window{0, 0, float(world.screenWidth()), float(world.screenHeight())};
  for (const auto& root : world.roots()) {
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
      if (!text->enabled() || text->text.empty() || text->color.a <= 0) continue;
      // A counter's rolling digits lie beyond their window on purpose: it clips them.
      if (text->object().parent()->GetComponentInParent<engine::RectMask>()) continue;
      const auto& rect = *text->object().GetComponent<engine::RectTransform>();
      const Rect box = rect.worldRect();
      const int px = static_cast<int>(std::lround(text->fontSize * rect.pixelScale()));
      const engine::FittedText fitted = engine::FitText(fonts, text->text, px, engine::SmallestFittedSize(px),
                                                        text->bold, text->wrap, box.width, box.height);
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
      const Rect drawn{x, box.y + (box.height - h) / 2, w, h};
      if (const engine::RectTransform* panel = PanelOf(text->object(), window)) {
        const Rect p = panel->worldRect();
        if (drawn.x < p.x - kTolerance || drawn.xMax() > p.xMax() + kTolerance || drawn.y < p.y - kTolerance ||
            drawn.yMax() > p.yMax() + kTolerance)
          faults.push_back(what + " reaches out of " + panel->object().name);
      }
    }
  }
  return faults;
}

struct Size {
  int width, height;
};

// Runs `check` in German and English at each window size the game is played at.
void InBothLanguagesAtEveryWindowSize(const std::function<void(const char* lang, Size size)>& check) {
  const Size sizes[] = {{900, 700}, {1280, 720}, {1920, 1080}};
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const char* lang : {"de_DE.UTF-8", "en_US.UTF-8"}) {
    setenv("LANG", lang, 1);
    for (const Size& size : sizes) check(lang, size);
  }
  setenv("LANG", "en_US.UTF-8", 1);
}

std::string Listed(const std::vector<std::string>& faults) {
  std::string listed;
  for (const std::string& fault : faults) listed += "\n  " + fault;
  return listed;
}

class TextsFit : public ::testing::TestWithParam<SceneCase> {};

TEST_P(TextsFit, EveryTextFitsItsBoxInBothLanguagesAtEveryWindowSize) {
  engine::FontSet fonts;
  InBothLanguagesAtEveryWindowSize([&](const char* lang, Size size) {
    testing_support::TestWorld t;
    engine::World::RunStartHooks();
    t.world.SetScreenSize(size.width, size.height);
    // A game in progress, so that the menu offers to resume it and the summary shows rounds.
    rummy::core::GameState game = rummy::core::GameState::NewGameState(4);
    for (auto& player : game.players) player.roundPoints = {123, 45};
    rummy::SavedGame::Save(&game);
    t.world.RegisterScene(GetParam().name, GetParam().build);
    t.world.LoadScene(GetParam().name, rummy::GameHandOver{game});
    t.Frames(90);  // the day's free jokers are offered after a second
    for (const auto& root : t.world.roots()) OpenEverything(*root);
    const std::vector<std::string> faults = TextsThatDoNotFit(t.world, fonts);
    EXPECT_TRUE(faults.empty()) << lang << " " << size.width << "x" << size.height << ":" << Listed(faults);
    if (auto* overlay = adsdk::AdOverlay::Shown()) overlay->Close();
    if (auto* overlay = adsdk::AdOverlay::Shown()) overlay->Close();
  });
}

// The tutorial's pages are one text box filled anew at each step.
TEST(TutorialTexts, EveryPageFitsItsPanelInBothLanguagesAtEveryWindowSize) {
  engine::FontSet fonts;
  InBothLanguagesAtEveryWindowSize([&](const char* lang, Size size) {
    testing_support::TestWorld t;
    t.world.SetScreenSize(size.width, size.height);
    t.world.RegisterScene("Game", rummy::BuildGameScene);
    t.world.LoadScene("Game", rummy::GameHandOver{rummy::core::GameState::NewTestGameState(),
                                                  rummy::GameHandOver::Tutorial::OverGame});
    t.Frames(5);
    auto* tutorial = t.world.Find("Canvas")->GetComponent<rummy::TutorialController>();
    ASSERT_TRUE(tutorial->IsOpen());
    for (int step = 1; tutorial->IsOpen(); ++step) {
      t.Frames(1);
      std::vector<std::string> faults = TextsThatDoNotFit(t.world, fonts);
      std::erase_if(faults, [](const std::string& fault) { return !fault.starts_with("Canvas/Tutorial/"); });
      EXPECT_TRUE(faults.empty()) << lang << " " << size.width << "x" << size.height << " page " << step << ":"
                                  << Listed(faults);
      tutorial->Next();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Scenes, TextsFit, ::testing::ValuesIn(Scenes()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
