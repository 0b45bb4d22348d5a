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
#include "table/guidance/TutorialController.h"
#include "menus/scenes/SavedGame.h"
#include "tests/menus/AllScenes.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Rect;
using testing_support::AllScenes;
using testing_support::Listed;
using testing_support::OpenEverything;
using testing_support::TextsThatDoNotFit;
using testing_support::SceneCase;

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

INSTANTIATE_TEST_SUITE_P(Scenes, TextsFit, ::testing::ValuesIn(AllScenes()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
