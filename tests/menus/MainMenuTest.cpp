// The main menu through its buttons: a new game, resuming the saved game after a restart (the
// summary first, then the table), an unreadable saved game set aside, and leaving.
#include <gtest/gtest.h>

#include "menus/GameSettingsController.h"
#include "menus/KeyFocus.h"
#include "menus/jokers/FreeJokerDialogController.h"
#include "menus/mainmenu/MainMenuController.h"
#include "menus/mainmenu/MainMenuScene.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/records/ScoreBoardScene.h"
#include "menus/scenes/HintsUsed.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "table/presentation/GameController.h"
#include "table/scene/GameScene.h"
#include "summary/GameStatsScene.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::PlayerPrefs;
using rummy::MainMenuController;
using rummy::core::GameState;

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // Past the first start's consent dialog, and today's free jokers taken.
    PlayerPrefs::SetInt("zolb.user_consent", 1);
    rummy::FreeJokerDialogController::SetLastStartTime(LocalDateTime::Now());
    t.world.RegisterScene("MainMenu", rummy::BuildMainMenuScene);
    t.world.RegisterScene("Game", rummy::BuildGameScene);
    t.world.RegisterScene("GameStats", rummy::BuildGameStatsScene);
  }
  void OpenMenu() {
    t.world.LoadScene("MainMenu");
    t.Frames(20);
  }
  engine::SceneObject& Find(const std::string& name) {
    engine::SceneObject* found = t.world.Find(name);
    if (!found) throw std::runtime_error("no " + name);
    return *found;
  }
  void Tap(const std::string& name) {
    t.world.input().Tap(Find(name).GetComponent<engine::RectTransform>()->worldRect().center());
    t.Frames(20);
  }

  testing_support::TestWorld t;
};

bool IsShown(const engine::SceneObject& dialog) { return dialog.localScale.x > 0.99f; }

TEST_F(MainMenu, ANewGameWithoutASavedGameStartsAtOnceAndIsPlayedOnTheTable) {
  PlayerPrefs::SetInt("number_of_players", 3);
  OpenMenu();
  EXPECT_FALSE(Find("Resume button").activeSelf());
  engine::PlayerPrefs::SetInt("hints_used", 4);
  t.world.input().Tap(Find("New game button").GetComponent<engine::RectTransform>()->worldRect().center());
  t.Frames(1);
  // Saved at once, before the table has loaded.
  auto saved = MainMenuController::LoadState();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->players.size(), 3u);
  EXPECT_EQ(PlayerStatisticsController::GamesStarted(), 1);
  EXPECT_EQ(rummy::HintsUsed(), 0);  // the hints of the game before are not this one's
  t.Frames(20);
  EXPECT_EQ(t.world.sceneName(), "Game");
  EXPECT_EQ(rummy::GameController::instance->session().game()->players.size(), 3u);
}

// Showing the rules starts no game: the tutorial runs over cards dealt for it, which the
// player cannot play, nothing is saved or counted, and closing it leads back to the menu.
TEST_F(MainMenu, HowToPlayWithoutAGameShowsTheRulesWithoutStartingOne) {
  OpenMenu();
  Tap("How to play button");
  t.Frames(80);
  ASSERT_EQ(t.world.sceneName(), "Game");
  ASSERT_TRUE(Find("Tutorial").activeInHierarchy());
  t.world.input().Tap(Find("Stock").GetComponent<engine::RectTransform>()->worldRect().center());
  t.Frames(20);
  EXPECT_FALSE(rummy::GameController::instance->session().game()->currentPlayerHasCardTaken);
  Tap("Tutorial skip");
  t.Frames(5);
  EXPECT_EQ(t.world.sceneName(), "MainMenu");
  EXPECT_FALSE(MainMenuController::LoadState());
  EXPECT_EQ(PlayerStatisticsController::GamesStarted(), 0);
  EXPECT_FALSE(Find("Resume button").activeSelf());
}

// A game in round 4 with 928 points is not thrown away by one tap: Cancel keeps it, OK
// replaces it with a new game on the table.
TEST_F(MainMenu, ANewGameOverASavedGameAsksFirst) {
  GameState old = GameState::NewGameState(2);
  old.players[0].roundPoints = {300, 228, 400};
  MainMenuController::SaveState(&old);
  const std::string oldText = PlayerPrefs::GetString(rummy::SavedGame::KEY);
  PlayerPrefs::SetInt("number_of_players", 3);
  OpenMenu();
  ASSERT_TRUE(Find("Resume button").activeSelf());
  engine::PlayerPrefs::SetInt("hints_used", 4);

  Tap("New game button");
  EXPECT_TRUE(IsShown(Find("New game question")));
  EXPECT_EQ(PlayerPrefs::GetString(rummy::SavedGame::KEY), oldText);
  Tap("New game cancel");
  EXPECT_FALSE(IsShown(Find("New game question")));
  EXPECT_EQ(t.world.sceneName(), "MainMenu");
  EXPECT_EQ(PlayerPrefs::GetString(rummy::SavedGame::KEY), oldText);
  EXPECT_EQ(PlayerStatisticsController::GamesStarted(), 0);

  Tap("New game button");
  t.world.input().Tap(Find("New game yes").GetComponent<engine::RectTransform>()->worldRect().center());
  t.Frames(1);
  auto saved = MainMenuController::LoadState();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->players.size(), 3u);
  EXPECT_TRUE(saved->players[0].roundPoints.empty());
  EXPECT_EQ(PlayerStatisticsController::GamesStarted(), 1);
  EXPECT_EQ(rummy::HintsUsed(), 0);  // the hints of the game before are not this one's
  t.Frames(20);
  EXPECT_EQ(t.world.sceneName(), "Game");
}

TEST_F(MainMenu, AResumedGameShowsItsSummaryFirstAndThenGoesOnOnTheTable) {
  GameState game = GameState::NewGameState(2);
  game.players[0].roundPoints = {42};
  game.players[1].roundPoints = {7};
  MainMenuController::SaveState(&game);
  OpenMenu();  // as after a restart: the menu reads the saved game
  Tap("Resume button");
  ASSERT_EQ(t.world.sceneName(), "GameStats");
  EXPECT_EQ(Find("Row 1").FindChild("Round cell 1")->GetComponent<engine::Text>()->text, "0042");
  Tap("Play button");
  ASSERT_EQ(t.world.sceneName(), "Game");
  EXPECT_EQ(rummy::GameController::instance->session().game()->players[0].roundPoints, std::vector<int32_t>{42});
}

TEST_F(MainMenu, WithoutAReadableSavedGameThereIsNothingToResume) {
  PlayerPrefs::SetString(rummy::SavedGame::KEY, "not a saved game");
  OpenMenu();
  EXPECT_FALSE(Find("Resume button").activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString(rummy::SavedGame::UNREADABLE_KEY), "not a saved game");
}

TEST_F(MainMenu, LeavingAsksFirstAndCancelKeepsTheMenu) {
  OpenMenu();
  Tap("Leave button");
  EXPECT_GT(Find("Exit dialog").localScale.x, 0.99f);
  Tap("Exit cancel");
  EXPECT_LT(Find("Exit dialog").localScale.x, 0.01f);
  EXPECT_FALSE(t.world.quitRequested());
  t.world.input().KeyDown(engine::Key::Escape);  // the back button asks too
  t.Frames(20);
  Tap("Exit yes");
  EXPECT_TRUE(t.world.quitRequested());
}

// Escape at the first start, while the consent dialog is up and then the day's free jokers
// come under it: each Escape is the topmost dialog's, and the leave question opens only once
// no dialog is left.
TEST_F(MainMenu, AnOpenDialogTakesTheEscapeMeantForIt) {
  PlayerPrefs::DeleteKey("zolb.user_consent");
  PlayerPrefs::DeleteKey(rummy::FreeJokerDialogController::LAST_START_TIME_KEY);
  OpenMenu();
  auto escape = [this] {
    t.world.input().KeyDown(engine::Key::Escape);
    t.Frames(30);
  };
  t.Frames(10);
  ASSERT_TRUE(IsShown(Find("Consent dialog")));
  escape();
  EXPECT_TRUE(IsShown(Find("Consent dialog"))) << "the consent dialog waits for its answer";
  t.Frames(60);
  ASSERT_TRUE(IsShown(Find("Free jokers dialog")));
  escape();
  EXPECT_TRUE(IsShown(Find("Consent dialog")));
  EXPECT_TRUE(IsShown(Find("Free jokers dialog"))) << "under the consent dialog, out of the Escape's reach";
  Tap("Consent accept");
  escape();
  EXPECT_FALSE(IsShown(Find("Free jokers dialog")));
  EXPECT_FALSE(IsShown(Find("Exit dialog")));
  escape();
  EXPECT_TRUE(IsShown(Find("Exit dialog")));
  escape();
  EXPECT_FALSE(IsShown(Find("Exit dialog"))) << "a second Escape takes the question back";
  EXPECT_FALSE(t.world.quitRequested());
}

// Every part of the menu by keys: Tab reaches the new-game panel's sliders and buttons, the
// settings and the menu's buttons; a chosen slider takes Left and Right; Enter presses; the
// score board it opens goes back by Escape.
TEST_F(MainMenu, KeysReachTheSettingsAndTheScoreBoard) {
  t.world.RegisterScene("ScoreBoard", rummy::BuildScoreBoardScene);
  PlayerPrefs::SetInt("number_of_players", 4);
  OpenMenu();
  rummy::KeyFocus& focus = *Find("Main Camera").GetComponent<rummy::KeyFocus>();
  const auto choose = [&](const std::string& name) {
    for (int i = 0; i < 40 && !(focus.chosen() && focus.chosen()->object().name == name); ++i) {
      t.world.input().KeyDown(engine::Key::Tab);
      t.Frames(1);
    }
    ASSERT_TRUE(focus.chosen() && focus.chosen()->object().name == name) << name;
  };
  const auto press = [&](engine::Key key) {
    t.world.input().KeyDown(key);
    t.Frames(5);
  };
  EXPECT_EQ(focus.chosen()->object().name, "New game button") << "chosen first";
  choose("NumberOfPlayersSlider");
  press(engine::Key::Left);
  EXPECT_EQ(PlayerPrefs::GetInt("number_of_players", 0), 3);
  const bool symbols = GameSettingsController::ColourSymbols();
  choose("ColourSymbolsButton");
  press(engine::Key::Enter);
  EXPECT_NE(GameSettingsController::ColourSymbols(), symbols);
  choose("Score board button");
  press(engine::Key::Space);
  t.Frames(20);
  ASSERT_EQ(t.world.sceneName(), "ScoreBoard");
  press(engine::Key::Escape);
  t.Frames(20);
  EXPECT_EQ(t.world.sceneName(), "MainMenu");
}

// By keys the question over a saved game keeps the game unless Yes is chosen: Enter, Enter
// asks and keeps it; Tab to Yes replaces it.
TEST_F(MainMenu, ByKeysANewGameOverASavedGameIsKeptUnlessYesIsChosen) {
  GameState old = GameState::NewGameState(2);
  old.players[0].roundPoints = {300, 228};
  MainMenuController::SaveState(&old);
  const std::string oldText = PlayerPrefs::GetString(rummy::SavedGame::KEY);
  OpenMenu();
  const auto press = [this](engine::Key key) {
    t.world.input().KeyDown(key);
    t.Frames(30);
  };
  press(engine::Key::Enter);  // New game, chosen first
  ASSERT_TRUE(IsShown(Find("New game question")));
  press(engine::Key::Enter);
  EXPECT_FALSE(IsShown(Find("New game question")));
  EXPECT_EQ(PlayerPrefs::GetString(rummy::SavedGame::KEY), oldText);
  EXPECT_EQ(t.world.sceneName(), "MainMenu");

  press(engine::Key::Enter);
  ASSERT_TRUE(IsShown(Find("New game question")));
  press(engine::Key::BackTab);
  press(engine::Key::Enter);
  EXPECT_NE(PlayerPrefs::GetString(rummy::SavedGame::KEY), oldText);
  EXPECT_EQ(PlayerStatisticsController::GamesStarted(), 1);
}

}  // namespace
