// A whole game from the first start played with the keyboard alone, as a player's keys reach
// the engine's input: the consent question, the new game, the tutorial's pages, every turn of
// five rounds, the round's end, the summary between the rounds and the game's last dialog. No
// pointer event is ever sent; where a dialog or menu asks, the key choice must be framed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Random.h"
#include "menus/KeyFocus.h"
#include "menus/jokers/FreeJokerDialogController.h"
#include "menus/mainmenu/MainMenuScene.h"
#include "menus/notices/ConsentDialogController.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/records/ScoreBoardScene.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/presentation/GameController.h"
#include "table/scene/GameScene.h"
#include "summary/GameStatsScene.h"
#include "table/input/KeyboardPlay.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Key;
using rummy::CardController;
using rummy::GameController;
using rummy::core::Card;

class WholeGameByKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS);
    zolb::core::SeedSource::Fix(8);
    engine::PlayerPrefs::SetInt("number_of_players", 2);
    t.world.RegisterScene("MainMenu", rummy::BuildMainMenuScene);
    t.world.RegisterScene("Game", rummy::BuildGameScene);
    t.world.RegisterScene("GameStats", rummy::BuildGameStatsScene);
    t.world.RegisterScene("ScoreBoard", rummy::BuildScoreBoardScene);
  }
  void TearDown() override {
    engine::Resources::SetAssetsDirectory("");
    zolb::core::SeedSource::UseClock();
  }

  void Press(Key key) {
    t.world.input().KeyDown(key);
    t.Frames(1);
  }
  void Wait(int frames) { t.Frames(frames); }

  rummy::KeyFocus* Focus() {
    for (const auto& root : t.world.roots())
      for (rummy::KeyFocus* focus : root->GetComponentsInChildren<rummy::KeyFocus>())
        return focus;
    return nullptr;
  }
  std::string Chosen() {
    rummy::KeyFocus* focus = Focus();
    return focus && focus->chosen() ? focus->chosen()->object().name : "";
  }
  bool Open(const std::string& name) {
    const engine::SceneObject* o = t.world.Find(name);
    return o && o->activeInHierarchy() && o->localScale.x > 0.99f;
  }
  // Tab until the control named `name` is chosen, sees its frame, and presses Enter.
  void PressByKeys(const std::string& name) {
    for (int i = 0; i < 40 && Chosen() != name; ++i) Press(Key::Tab);
    ASSERT_EQ(Chosen(), name);
    const engine::SceneObject* mark = t.world.Find("Key focus");
    ASSERT_TRUE(mark && mark->activeInHierarchy()) << "the choice of " << name << " is framed";
    const engine::Rect frame = mark->GetComponent<engine::RectTransform>()->worldRect();
    EXPECT_TRUE(frame.Contains(t.world.Find(name)->GetComponent<engine::RectTransform>()->worldRect().center()));
    Press(Key::Enter);
  }
  // Closes whatever ad shows with its Close button, chosen by keys.
  void CloseAnAd() {
    if (!adsdk::AdOverlay::Shown()) return;
    PressByKeys("Close");
    Wait(5);
    ASSERT_FALSE(adsdk::AdOverlay::Shown());
  }

  GameController& table() { return *GameController::instance; }
  rummy::core::GameState* game() {
    return GameController::instance && table().session().game() ? &*table().session().game() : nullptr;
  }
  bool RoundOver() { return !game() || game()->RoundWinnerPlayerIndex() >= 0; }
  rummy::KeyboardPlay& keys() { return *t.world.Find("Canvas")->GetComponent<rummy::KeyboardPlay>(); }
  int HandIndex(int32_t id) {
    const auto& hand = game()->players[0].cards;
    for (std::size_t i = 0; i < hand.size(); ++i)
      if (hand[i].id == id) return static_cast<int>(i);
    return -1;
  }
  void ChooseCard(const Card& card) {
    const int count = static_cast<int>(game()->players[0].cards.size());
    const int target = HandIndex(card.id);
    const int now = table().selection().card() ? HandIndex(table().selection().card()->card.id) : -1;
    for (int i = now < 0 ? target + 1 : (target - now + count) % count; i > 0; --i) Press(Key::Right);
    Wait(12);
  }
  // Down to the first place offered on a group of the table and Enter; false when the first
  // place marked is none of a group.
  bool LayOnAGroup() {
    for (int step = 0; step < 3 * rummy::core::GameState::MAX_ALLOWED_GROUPS; ++step) {
      Press(Key::Down);
      const engine::SceneObject* marked = keys().MarkedTarget();
      const auto* view = marked && marked->parent() ? marked->parent()->GetComponent<rummy::CardGroupController>() : nullptr;
      if (!view) return false;
      if (view->cardGroupId > 0) {
        Press(Key::Enter);
        Wait(40);
        return true;
      }
    }
    return false;
  }
  // One turn: the stock, every card that fits a group on the table, the highest card discarded.
  void PlayATurn() {
    Press(Key::Enter);  // the stock is marked before the draw
    Wait(40);
    ASSERT_TRUE(game()->currentPlayerHasCardTaken);
    for (bool laid = true; laid && !RoundOver() && game()->players[0].cards.size() > 1;) {
      laid = false;
      const auto hand = game()->players[0].cards;
      for (const Card& card : hand) {
        ChooseCard(card);
        if ((laid = LayOnAGroup())) break;
      }
    }
    if (RoundOver()) return;
    const auto hand = game()->players[0].cards;
    ChooseCard(*std::max_element(hand.begin(), hand.end(), [](const Card& a, const Card& b) { return a.Points() < b.Points(); }));
    for (int i = 0; i < 40 && !(keys().MarkedTarget() && keys().MarkedTarget()->name == "discard"); ++i) Press(Key::Down);
    Press(Key::Enter);
    ASSERT_NE(game()->playerOnTurn, 0) << "the discard ended the turn";
  }

  testing_support::TestWorld t;
};

TEST_F(WholeGameByKeys, FromTheFirstStartToTheLastDialog) {
  t.world.LoadScene("MainMenu");
  Wait(40);
  ASSERT_TRUE(Open("Consent dialog"));
  PressByKeys("Consent accept");
  Wait(40);
  EXPECT_TRUE(ConsentDialogController::ConsentGiven());
  if (Open("Free jokers dialog")) PressByKeys("Free jokers take");
  Wait(40);
  PressByKeys("New game button");
  Wait(40);
  ASSERT_EQ(t.world.sceneName(), "Game");

  // The first table opens the tutorial: Enter turns its pages, the last one closes it.
  Wait(80);
  ASSERT_TRUE(Open("Tutorial"));
  for (int page = 0; page < 20 && Open("Tutorial"); ++page) {
    EXPECT_EQ(Chosen(), "Tutorial next");
    Press(Key::Enter);
    Wait(20);
  }
  ASSERT_FALSE(Open("Tutorial"));
  EXPECT_FALSE(game()->currentPlayerHasCardTaken) << "the Enter that closed the tutorial took no card";

  int turns = 0;
  for (int round = 1; round <= rummy::core::GameState::MAX_GAME_ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (int turn = 0; turn < 200 && !RoundOver(); ++turn) {
      for (int i = 0; i < 20000 && !table().LocalPlayerOnTurn() && !RoundOver(); ++i) Wait(1);
      if (RoundOver()) break;
      Wait(40);
      PlayATurn();
      if (HasFatalFailure()) return;
      ++turns;
    }
    ASSERT_TRUE(RoundOver());
    for (int i = 0; i < 600 && !Open("Round end dialog"); ++i) Wait(1);
    ASSERT_TRUE(Open("Round end dialog"));
    PressByKeys("Round end ok");
    for (int i = 0; i < 300 && t.world.sceneName() == "Game"; ++i) {
      CloseAnAd();
      Wait(1);
    }
    ASSERT_EQ(t.world.sceneName(), "GameStats");
    Wait(60);
    if (round < rummy::core::GameState::MAX_GAME_ROUNDS) {
      EXPECT_EQ(Chosen(), "Play button");
      PressByKeys("Play button");
      Wait(80);
      ASSERT_EQ(t.world.sceneName(), "Game");
    }
  }
  // The game's last dialog, the winner's or the loser's, and back to the menu.
  Wait(60);
  const std::string last = Open("Winner dialog") ? "Winner ok" : "Loser ok";
  ASSERT_TRUE(Open("Winner dialog") || Open("Loser dialog"));
  PressByKeys(last);
  Wait(40);
  EXPECT_EQ(t.world.sceneName(), "MainMenu");
  EXPECT_GE(turns, rummy::core::GameState::MAX_GAME_ROUNDS);
  EXPECT_EQ(PlayerStatisticsController::GamesStarted(), 1);
  EXPECT_EQ(PlayerStatisticsController::GamesWon() + PlayerStatisticsController::GamesLost(), 1);
  for (const auto& line : t.log.Lines()) EXPECT_NE(line.level, zolb::core::LogLevel::Exception) << line.text;
}

}  // namespace
