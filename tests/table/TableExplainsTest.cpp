// What the table tells the player and what it keeps: the question before leaving a turn with
// moves, the reasons for a refused discard or a refused new group, one points label per laid
// card, the marks of the computer players' moves, the opponents' hands that stay at their
// panels, a selection that survives a new window size, and a summary before the first round.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "menus/jokers/BonusManager.h"
#include "platform/engine/Input.h"
#include "table/points/AnimatedCounterController.h"
#include "table/views/MoveMark.h"
#include "summary/PlayerPointSummaryController.h"
#include "table/views/TableNotice.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

class TableExplains : public TableTest {
 protected:
  void SetUp() override {
    UseLanguage("en_US.UTF-8");
    tw.world.RegisterScene("MainMenu", [](engine::World&) {});
  }

  bool DialogShown(const std::string& name) { return Find(name).localScale.x > 0.99f; }
  const rummy::TableNotice& Notice(const std::string& name) { return *Find(name).GetComponent<rummy::TableNotice>(); }
  std::string NoticeText(const std::string& name) { return Find(name).FindChild("Text")->GetComponent<engine::Text>()->text; }
  const rummy::MoveMark& Mark(const std::string& element) {
    return *Find(element).FindChild("Computer move")->GetComponent<rummy::MoveMark>();
  }
  std::vector<std::string> FlyingLabels() {
    std::vector<std::string> texts;
    for (const auto& label : Find("Points labels").children())
      if (label->activeSelf()) texts.push_back(label->GetComponent<engine::Text>()->text);
    return texts;
  }
  void TakeFromStock() {
    TapElement("Stock");
    Settle();
  }
  // A fresh turn with one of two bonus jokers in reserve taken into the hand.
  void OpenWithABonusJokerTaken() {
    BonusManager::SetAvailableBonus(2);
    Open(CraftedGame(2, "R1 R2 R3"));
    TapElement("Joker button");
    Settle();
    ASSERT_EQ(BonusManager::AvailableBonus(), 1);
  }
};

// ---------------------------------------------------------------------------------------------
// Leaving the table

enum class LeaveBy { MenuButton, Escape };

class Leaving : public TableExplains, public ::testing::WithParamInterface<LeaveBy> {
 protected:
  void AskToLeave() {
    if (GetParam() == LeaveBy::MenuButton) {
      TapElement("menu");
    } else {
      tw.world.input().KeyDown(engine::Key::Escape);
      Frames(1);
    }
    Frames(20);
  }
};

TEST_P(Leaving, ATurnWithoutMovesIsLeftAtOnce) {
  Open(CraftedGame(2, "R1 R2 R3"));
  AskToLeave();
  EXPECT_EQ(tw.world.sceneName(), "MainMenu");
}

TEST_P(Leaving, ATurnWithMovesAsksFirstAndCancelKeepsEverything) {
  GameState game = CraftedGame(2, "R1 R2 R3");
  rummy::SavedGame::Save(&game);
  Open(std::move(game));
  TakeFromStock();
  AskToLeave();
  ASSERT_EQ(tw.world.sceneName(), "Game");
  EXPECT_TRUE(DialogShown("Leave dialog"));
  EXPECT_EQ(Find("Leave dialog").FindChild("leave_table")->GetComponent<engine::Text>()->text, "Leave the table?");

  // Escape, the phone's back button, closes the question as Cancel does.
  tw.world.input().KeyDown(engine::Key::Escape);
  Frames(20);
  EXPECT_EQ(tw.world.sceneName(), "Game");
  EXPECT_FALSE(DialogShown("Leave dialog"));
  AskToLeave();
  TapElement("Leave cancel");
  Frames(20);
  EXPECT_EQ(tw.world.sceneName(), "Game");
  EXPECT_FALSE(DialogShown("Leave dialog"));
  EXPECT_EQ(state().players[0].cards.size(), 4u);
  EXPECT_EQ(table().session().historySize(), 1u);

  // Leaving takes the turn back: the saved game is the one from before the draw.
  AskToLeave();
  TapElement("Leave yes");
  Frames(2);
  EXPECT_EQ(tw.world.sceneName(), "MainMenu");
  EXPECT_EQ(rummy::SavedGame::Load()->players[0].cards.size(), 3u);
}

TEST_P(Leaving, ABonusJokerOfTheLeftTurnGoesBackToTheReserve) {
  OpenWithABonusJokerTaken();
  AskToLeave();
  TapElement("Leave yes");
  Frames(2);
  EXPECT_EQ(tw.world.sceneName(), "MainMenu");
  EXPECT_EQ(BonusManager::AvailableBonus(), 2);
}

// Closing the window ends the run with the turn unfinished: the turn is lost as when leaving,
// its bonus joker goes back to the reserve; one played in a finished turn stays spent.
TEST_F(TableExplains, ClosingTheWindowMidTurnGivesTheTurnsBonusJokerBack) {
  OpenWithABonusJokerTaken();
  tw.world.EndRun();
  EXPECT_EQ(BonusManager::AvailableBonus(), 2);
}

TEST_F(TableExplains, AJokerOfAFinishedTurnStaysSpentWhenTheWindowCloses) {
  OpenWithABonusJokerTaken();
  TakeFromStock();
  Select("R1");
  TapElement("discard");
  Settle();
  ASSERT_NE(state().playerOnTurn, 0);
  tw.world.EndRun();
  EXPECT_EQ(BonusManager::AvailableBonus(), 1);
}

INSTANTIATE_TEST_SUITE_P(TableExplains, Leaving, ::testing::Values(LeaveBy::MenuButton, LeaveBy::Escape),
                         [](const auto& info) { return info.param == LeaveBy::MenuButton ? "Menu" : "Escape"; });

TEST_F(TableExplains, DuringAComputerTurnTheTableIsLeftWithoutAQuestion) {
  GameState game = CraftedGame(2, "R1 R2 R3");
  game.playerOnTurn = 1;
  Load(std::move(game));
  Frames(20);
  TapElement("menu");
  Frames(2);
  EXPECT_EQ(tw.world.sceneName(), "MainMenu");
}

// ---------------------------------------------------------------------------------------------
// Reasons

TEST_F(TableExplains, AGroupTooSmallSaysWhyTheTurnCannotEndWhenACardIsSelectedOrThePileTapped) {
  GameState game = CraftedGame(2, "R5 Y1 Y2", {"B1 B2 B3"});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("R5");
  TapGroupButton(1, "Front");
  ASSERT_EQ(GroupNotation(1), "R5");

  Select("Y1");
  EXPECT_FALSE(Shown(Find("discard")));
  ASSERT_TRUE(Notice("Card group 2 reason").shown());
  EXPECT_EQ(NoticeText("Card group 2 reason"), "Complete this group first");
  EXPECT_FALSE(Notice("Card group 1 reason").shown());  // a valid group has nothing to say
  // At its group, under its card.
  const CardController& five = *table().cardGroups[1]->cards.front();
  const engine::Vector2 at = ScreenOf(Find("Card group 2 reason"));
  EXPECT_NEAR(at.x, ScreenOf(five).x, 1.0);
  // It goes by itself.
  Frames(static_cast<int>((rummy::TableNotice::SHOW_SECONDS + rummy::TableNotice::FADE_SECONDS) * 60) + 10);
  EXPECT_FALSE(Notice("Card group 2 reason").shown());

  Tap(ScreenOf(HandCard("Y1")));  // deselect
  Frames(5);
  TapElement("Discard pile");
  Frames(2);
  EXPECT_TRUE(Notice("Card group 2 reason").shown());
  EXPECT_EQ(table().session().historySize(), 1u);  // the tap took nothing
}

TEST_F(TableExplains, TheReasonGoesAsSoonAsTheGroupIsComplete) {
  GameState game = CraftedGame(2, "R5 R6 R7 Y1", {"B1 B2 B3"});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("R5");
  TapGroupButton(1, "Front");
  Select("R6");
  ASSERT_TRUE(Notice("Card group 2 reason").shown());
  TapGroupButton(1, "End");
  Settle();
  ASSERT_EQ(GroupNotation(1), "R5 R6");
  EXPECT_TRUE(Notice("Card group 2 reason").shown());  // still too small
  Select("R7");
  TapGroupButton(1, "End");
  Settle();  // well within the notice's own time
  ASSERT_EQ(GroupNotation(1), "R5 R6 R7");
  EXPECT_FALSE(Notice("Card group 2 reason").shown());
}

struct ReasonPlace {
  const char* lang;
  int width, height;
};

void PrintTo(const ReasonPlace& c, std::ostream* out) { *out << c.lang << " " << c.width << "x" << c.height; }

class ReasonPlacement : public TableExplains, public ::testing::WithParamInterface<ReasonPlace> {};

// The leftmost group is the one whose notice the window's edge would cut.
TEST_P(ReasonPlacement, TheReasonLiesInItsGroupsPlaceInsideTheWindow) {
  UseLanguage(GetParam().lang);
  tw.world.SetScreenSize(GetParam().width, GetParam().height);
  GameState game = CraftedGame(2, "R5 Y1", {"B1 B2"});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  TapElement("Discard pile");
  Frames(2);
  ASSERT_TRUE(Notice("Card group 1 reason").shown());
  const engine::Rect notice = Find("Card group 1 reason").GetComponent<engine::RectTransform>()->worldRect();
  const engine::Rect place = Find("Card group 1").GetComponent<engine::RectTransform>()->worldRect();
  EXPECT_GE(notice.x, place.x - 0.5f);
  EXPECT_LE(notice.xMax(), place.xMax() + 0.5f);  // the next group's cards lie beyond
  EXPECT_GE(notice.y, place.y - 0.5f);
  EXPECT_GE(notice.x, 0);
  EXPECT_GE(notice.y, 0);
  EXPECT_LE(notice.yMax(), static_cast<float>(GetParam().height));
  const CardController& card = *table().cardGroups[0]->cards.front();
  EXPECT_LT(notice.yMax(), ScreenOf(card).y);  // under its card
}

INSTANTIATE_TEST_SUITE_P(Windows, ReasonPlacement,
                         ::testing::Values(ReasonPlace{"de_DE.UTF-8", 900, 700}, ReasonPlace{"de_DE.UTF-8", 1280, 720},
                                           ReasonPlace{"de_DE.UTF-8", 1920, 1080},
                                           ReasonPlace{"en_US.UTF-8", 900, 700}),
                         [](const auto& info) {
                           return std::string(info.param.lang).substr(0, 2) + "_" + std::to_string(info.param.width) +
                                  "x" + std::to_string(info.param.height);
                         });

TEST_F(TableExplains, TheReasonIsInThePlayersLanguage) {
  UseLanguage("de_DE.UTF-8");
  GameState game = CraftedGame(2, "R5 Y1", {"B1 B2"});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  TapElement("Discard pile");
  Frames(2);
  EXPECT_EQ(NoticeText("Card group 1 reason"), "Erst diese Gruppe ergänzen");
}

TEST_F(TableExplains, ACardSelectedWhileNineGroupsLieOnTheTableIsToldThatNoMoreFit) {
  std::vector<std::string> groups(GameState::MAX_ALLOWED_GROUPS, "B1 B2 B3");
  GameState game = CraftedGame(2, "R5 J", {});
  for (int i = 0; i < GameState::MAX_ALLOWED_GROUPS; ++i) {
    rummy::core::CardGroup g;
    g.id = game.NextId();
    g.cards = Cards(i % 2 ? "G1 G2 G3" : "Y4 Y5 Y6");
    game.groups.push_back(g);
  }
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("J");  // a joker never starts a group anyway
  EXPECT_FALSE(Notice("Table notice").shown());
  Select("R5");
  ASSERT_TRUE(Notice("Table notice").shown());
  EXPECT_EQ(NoticeText("Table notice"), "The table holds nine groups");
}

// ---------------------------------------------------------------------------------------------
// Points labels

TEST_F(TableExplains, AStartedGroupShowsOneLabelWithTheFirstCardsTwentyPointsAndItsValue) {
  GameState game = CraftedGame(2, "R5 Y1");
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("R5");
  Tap(ScreenOf(GroupButton(0, "Front")));
  Frames(30);  // the refresh has laid the card: its label appears
  EXPECT_EQ(FlyingLabels(), std::vector<std::string>{"+25 First card"});
  EXPECT_EQ(table().scoreCounter->targetValue, 25);  // the label's sum is the counter's step
}

TEST_F(TableExplains, TheLabelsOfAWonRoundNeverLieOnEachOtherOnTheirWayToTheCounter) {
  GameState game = CraftedGame(3, "R9", {"R6 R7 R8"});
  game.players[1].cards = Cards("Y5 Y6");
  game.players[2].cards = Cards("J");
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("R9");
  Tap(ScreenOf(GroupButton(0, "End")));
  std::set<std::string> seen;
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    std::vector<std::pair<std::string, engine::Rect>> flying;
    for (const auto& label : Find("Points labels").children())
      if (label->activeSelf() && label->localScale.x > 0)
        flying.emplace_back(label->GetComponent<engine::Text>()->text,
                            label->GetComponent<engine::RectTransform>()->worldRect());
    for (std::size_t i = 0; i < flying.size(); ++i) {
      seen.insert(flying[i].first);
      for (std::size_t j = i + 1; j < flying.size(); ++j) {
        const engine::Rect &a = flying[i].second, &b = flying[j].second;
        EXPECT_FALSE(a.x < b.xMax() - 1 && b.x < a.xMax() - 1 && a.y < b.yMax() - 1 && b.y < a.yMax() - 1)
            << flying[i].first << " on " << flying[j].first << " in frame " << frame;
      }
    }
  }
  // The laid card's label, the round's 50 and both hands.
  EXPECT_GE(seen.size(), 3u);
  EXPECT_TRUE(seen.count("+11 ") && seen.count("+20 "));
}

// ---------------------------------------------------------------------------------------------
// Computer moves

TEST_F(TableExplains, TheComputersChangesStayMarkedIntoTheLocalTurnAndATakenJokerIsPointedOut) {
  GameState game = CraftedGame(2, "R5 J R7 Y1 Y2", {"B1 B2 B3"});
  game.players[1].cards = Cards("R6 G12 Y9 B7 G3");
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  // The local player starts a group with a joker in it and ends the turn.
  Select("R5");
  TapGroupButton(1, "Front");
  Select("J");
  TapGroupButton(1, "End");
  Select("R7");
  TapGroupButton(1, "End");
  ASSERT_EQ(GroupNotation(1), "R5 J R7");
  Select("Y1");
  TapElement("discard");
  for (int i = 0; i < 900 && state().playerOnTurn != 0; ++i) Frames(1);
  ASSERT_EQ(state().playerOnTurn, 0);
  Settle();  // the driver ends after the refresh of the state that hands the turn back
  EXPECT_TRUE(Mark("Discard pile").lit());
  ASSERT_EQ(GroupNotation(1), "R5 R6 R7") << "the computer player swaps the joker";
  EXPECT_TRUE(Mark("Card group 2").lit());
  EXPECT_FALSE(Mark("Card group 1").lit());  // untouched
  ASSERT_TRUE(Notice("Card group 2 reason").shown());
  EXPECT_EQ(NoticeText("Card group 2 reason"), "Player 2 took your joker");
  // For a moment only.
  Frames(static_cast<int>((rummy::MoveMark::HOLD_SECONDS + rummy::MoveMark::FADE_SECONDS) * 60) + 10);
  EXPECT_FALSE(Mark("Discard pile").lit());
  EXPECT_FALSE(Mark("Card group 2").lit());
}

TEST_F(TableExplains, AnOpponentsHandStaysHiddenAtItsPanelWhenTheTableIsRefreshed) {
  Open(CraftedGame(2, "R1 R2 R3"));
  const auto& hand = state().players[1].cards;
  table().ToggleSortType();
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    for (const Card& card : hand)
      ASSERT_FALSE(table().cards().ById(card.id).object().activeInHierarchy()) << "frame " << frame;
  }
}

// ---------------------------------------------------------------------------------------------
// Window size

TEST_F(TableExplains, ANewWindowSizeKeepsTheSelectedCardSelected) {
  GameState game = CraftedGame(2, "R5 Y1", {"R6 R7 R8"});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("R5");
  CardController& five = HandCard("R5");
  ASSERT_EQ(table().selection().card(), &five);
  tw.world.SetScreenSize(1000, 700);
  Frames(3);
  tw.world.SetScreenSize(900, 700);  // a window dragged to its size, frame by frame
  Settle();
  EXPECT_EQ(table().selection().card(), &five);
  EXPECT_TRUE(Shown(GroupButton(0, "Front")));
  // Raised over its place in the new layout.
  const CardController& y1 = HandCard("Y1");
  EXPECT_GT(five.object().position().y, y1.object().position().y + 0.1f * five.bounds().size().y);
}

// ---------------------------------------------------------------------------------------------
// Summary

TEST_F(TableExplains, TheSummaryOfAFreshGameShowsEmptyRoundsAndCrownsNobody) {
  zolb::core::SeedSource::Fix(3);
  tw.world.RegisterScene("GameStats", rummy::BuildGameStatsScene);
  tw.world.LoadScene("GameStats", rummy::GameHandOver{GameState::NewGameState(3)});
  Frames(5);
  for (const char* row : {"Row 1", "Row 2", "Row 3"}) {
    for (int r = 1; r <= GameState::MAX_GAME_ROUNDS; ++r)
      EXPECT_EQ(Find(row).FindChild("Round cell " + std::to_string(r))->GetComponent<engine::Text>()->text, "");
    EXPECT_FALSE(Find(row).FindChild("Laurels")->activeSelf()) << row;
  }
}

}  // namespace
}  // namespace table_testing
