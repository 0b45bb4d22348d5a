// The table played end to end through taps: the local player's turn from the draw to the
// discard with undo and sorting, then the computer players' turns, and the ways a round ends.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/Base64.h"
#include "menus/GameConfigDialogController.h"
#include "menus/scenes/SavedGame.h"
#include "platform/engine/Preferences.h"
#include "menus/jokers/BonusManager.h"
#include "summary/GameSummaryController.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

int CountLogged(const testing_support::TestWorld& tw, const std::string& text) {
  int n = 0;
  for (const auto& line : tw.log.Lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

bool Active(engine::SceneObject& object) { return object.activeInHierarchy(); }

std::string SavedForm(const GameState& state) {
  std::ostringstream bytes;
  state.Serialize(bytes);
  return bytes.str();
}

TEST_F(TableTest, ALocalTurnFromDrawToDiscardWithUndoAndSortThenTheComputerPlays) {
  Open(CraftedGame(2, "R5 R6 R4 B4 Y2 G11", {"B3 J B5"}));
  ASSERT_TRUE(table().LocalPlayerOnTurn());
  EXPECT_TRUE(Active(*Find("Stock").FindChild("Border")));
  EXPECT_TRUE(Active(*Find("Discard pile").FindChild("Border")));

  // Before the draw the hand ignores taps.
  Tap(ScreenOf(HandCard("R5")));
  EXPECT_EQ(table().selection().card(), nullptr);

  const int32_t stockTop = state().cardStock.back().id;
  TapElement("Stock");
  Settle();
  EXPECT_TRUE(state().currentPlayerHasCardTaken);
  EXPECT_EQ(state().players[0].cards.size(), 7u);
  EXPECT_TRUE(std::any_of(state().players[0].cards.begin(), state().players[0].cards.end(),
                          [&](const Card& c) { return c.id == stockTop; }));
  EXPECT_EQ(table().session().historySize(), 1u);
  EXPECT_FALSE(Active(*Find("Stock").FindChild("Border")));
  EXPECT_FALSE(Active(*Find("Discard pile").FindChild("Border")));
  EXPECT_TRUE(table().undoButton->interactable);
  // A second draw is refused and leaves the history alone.
  TapElement("Stock");
  Settle();
  EXPECT_EQ(state().players[0].cards.size(), 7u);
  EXPECT_EQ(table().session().historySize(), 1u);

  // A new group on the first free view (view 0 shows the table's run), extended at both ends.
  Select("R5");
  ASSERT_NE(table().selection().card(), nullptr);
  EXPECT_TRUE(Shown(GroupButton(1, "Front")));
  EXPECT_FALSE(Shown(GroupButton(2, "Front")));
  TapGroupButton(1, "Front");
  EXPECT_EQ(GroupNotation(1), "R5");
  Select("R6");
  EXPECT_TRUE(Shown(GroupButton(1, "End")));
  TapGroupButton(1, "End");
  Select("R4");
  EXPECT_TRUE(Shown(GroupButton(1, "Front")));
  TapGroupButton(1, "Front");
  EXPECT_EQ(GroupNotation(1), "R4 R5 R6");

  // The blue four takes the joker's place; the joker comes to the hand.
  Select("B4");
  EXPECT_TRUE(Shown(GroupButton(0, "Swap")));
  TapGroupButton(0, "Swap");
  EXPECT_EQ(GroupNotation(0), "B3 B4 B5");
  EXPECT_NE(HandNotation().find('J'), std::string::npos);
  EXPECT_EQ(table().session().historySize(), 5u);

  // Two steps back: the joker is on the table again, and R4 in the hand.
  TapElement("undo");
  Settle();
  TapElement("undo");
  Settle();
  EXPECT_EQ(GroupNotation(0), "B3 J B5");
  EXPECT_EQ(GroupNotation(1), "R5 R6");
  EXPECT_EQ(table().session().historySize(), 3u);
  EXPECT_TRUE(table().undoButton->interactable);

  // Ascending order, stored (a fresh store sorts by colour).
  EXPECT_EQ(GameController::SortType(), 0);
  TapElement("sort_cards");
  Settle();
  EXPECT_EQ(GameController::SortType(), 1);
  const auto hand = state().players[0].cards;
  EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end(), [](const Card& a, const Card& b) { return a.value < b.value; }));

  // The turn cannot end with the incomplete group; with R4 laid it can.
  Select("Y2");
  EXPECT_FALSE(Shown(Find("discard")));
  Select("Y2");
  Select("R4");
  TapGroupButton(1, "Front");
  Select("Y2");
  EXPECT_TRUE(Shown(Find("discard")));
  const int32_t discarded = table().selection().card()->card.id;
  TapElement("discard");
  // Saved before the discard: the local player on turn with the card still in the hand.
  auto saved = rummy::SavedGame::Load();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->playerOnTurn, 0);
  EXPECT_EQ(saved->players[0].cards.size(), 4u);  // B4 Y2 G11 and the drawn card
  EXPECT_EQ(table().session().historySize(), 0u);
  EXPECT_FALSE(table().undoButton->interactable);

  // The computer player: once the refresh of the discard has settled the driver plays the whole
  // turn, one refresh per computed state, and saves when the local player is on turn again.
  ASSERT_TRUE(table().session().game());
  EXPECT_EQ(state().playerOnTurn, 1);
  EXPECT_EQ(state().discardedCards.back().id, discarded);
  for (int i = 0; i < 600 && !table().LocalPlayerOnTurn(); ++i) Frames(1);
  ASSERT_TRUE(table().LocalPlayerOnTurn());
  Settle();
  EXPECT_FALSE(table().computerTurns().running());
  EXPECT_EQ(tw.log.Count("Start AI turn"), 1);
  EXPECT_EQ(tw.log.Count("0s: Current player: 1. Difficulty: 0"), 1);
  EXPECT_EQ(tw.log.Count("0s: Computed moves: "), 1);
  EXPECT_EQ(CountLogged(tw, "s: All moves completed"), 1);
  saved = rummy::SavedGame::Load();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->playerOnTurn, 0);
  EXPECT_FALSE(saved->currentPlayerHasCardTaken);
  EXPECT_TRUE(Active(*Find("Stock").FindChild("Border")));
}

TEST_F(TableTest, LayingOutTheLastCardEndsTheRoundWithoutADiscard) {
  GameState game = CraftedGame(3, "R9", {"R6 R7 R8"});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("R9");
  TapGroupButton(0, "End");
  EXPECT_FALSE(table().session().game());
  ASSERT_TRUE(ClosedGame());
  EXPECT_EQ(ClosedGame()->players[0].roundPoints.size(), 1u);
  Frames(120);
  EXPECT_EQ(tw.log.Count("Start AI turn"), 0);
}

TEST_F(TableTest, DiscardingTheLastCardEndsTheRoundAndNoComputerTurnStarts) {
  GameState game = CraftedGame(2, "Y2", {"R6 R7 R8"});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select("Y2");
  TapElement("discard");
  Settle();
  EXPECT_FALSE(table().session().game());
  ASSERT_TRUE(ClosedGame());
  EXPECT_EQ(ClosedGame()->players[0].roundPoints.size(), 1u);
  Frames(120);
  EXPECT_EQ(tw.log.Count("Start AI turn"), 0);
  EXPECT_FALSE(table().computerTurns().running());
}

TEST_F(TableTest, AGameWithAComputerPlayerOnTurnIsShownAndThenContinued) {
  GameState game = CraftedGame(4, "R1 R2 R3");
  game.playerOnTurn = 2;
  Load(std::move(game));
  Frames(60);  // shown at 0.1 s; the driver starts 1.0 s later
  EXPECT_EQ(tw.log.Count("Start AI turn"), 0);
  EXPECT_EQ(state().playerOnTurn, 2);
  Frames(10);
  EXPECT_EQ(tw.log.Count("Start AI turn"), 1);
  EXPECT_EQ(CountLogged(tw, "Current player: 2"), 1);
  // Undo and the piles refuse while a computer player is on turn.
  const auto before = state().players[0].cards.size();
  TapElement("Stock");
  TapElement("undo");
  EXPECT_EQ(state().players[0].cards.size(), before);
  EXPECT_EQ(table().session().historySize(), 0u);
}

using Opponents = rummy::GameConfigDialogController::Opponents;

// The kind of opponents, and how many "Solution found in" lines its two computer turns log:
// the classic search logs one per turn, the strong opponent none.
class OpponentsChoice : public TableTest, public ::testing::WithParamInterface<std::pair<Opponents, int>> {};

TEST_P(OpponentsChoice, ThePreferenceChoosesWhoPlaysTheComputerTurns) {
  rummy::GameConfigDialogController::SetOpponents(GetParam().first);
  GameState game = CraftedGame(3, "R1 R2 R3");
  game.playerOnTurn = 1;
  Open(std::move(game));
  for (int wait = 0; wait < 100 && state().playerOnTurn != 0; ++wait) Frames(30);
  EXPECT_EQ(state().playerOnTurn, 0);
  EXPECT_EQ(CountLogged(tw, "Current player: 2"), 1);
  EXPECT_EQ(CountLogged(tw, "Solution found in"), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(TableTest, OpponentsChoice,
                         ::testing::Values(std::pair{Opponents::Classic, 2}, std::pair{Opponents::Strong, 0}));

// Taps end as moves: the table names the move it made, and a move the rules refuse changes
// nothing, leaves no undo step and says why.
TEST_F(TableTest, TapsBecomeMovesAndARefusedMoveChangesNothing) {
  Open(CraftedGame(2, "R5 G9 Y2", {"B3 B4 B5"}));
  TapElement("Stock");
  Settle();
  ASSERT_TRUE(table().session().lastMove());
  EXPECT_EQ(*table().session().lastMove(), rummy::core::Move::TakeStock(rummy::GameConfigDialogController::CardHelpFactor()));

  const std::string before = SavedForm(state());
  const int32_t groupId = state().groups[0].id;
  EXPECT_EQ(table().Play(rummy::core::Move::LayAtEnd(HandCard("G9").card.id, groupId)), rummy::core::Refusal::CardDoesNotFit);
  EXPECT_EQ(table().Play(rummy::core::Move::TakeDiscard()), rummy::core::Refusal::CardAlreadyTaken);
  EXPECT_EQ(SavedForm(state()), before);
  EXPECT_EQ(table().session().historySize(), 1u);

  Select("R5");
  TapGroupButton(1, "Front");
  Settle();
  ASSERT_TRUE(table().session().lastMove());
  EXPECT_EQ(table().session().lastMove()->kind, rummy::core::Move::Kind::NewGroup);
  EXPECT_EQ(table().selection().card(), nullptr);
  EXPECT_EQ(table().session().historySize(), 2u);
}

TEST_F(TableTest, ABonusJokerIsRefusedWhileAComputerPlayerIsOnTurn) {
  GameState game = CraftedGame(2, "R1 R2 R3");
  game.playerOnTurn = 1;
  Open(std::move(game));
  const auto before = state().players[0].cards.size();
  EXPECT_FALSE(table().GiveJokerToPlayer());
  EXPECT_EQ(state().players[0].cards.size(), before);
  EXPECT_EQ(table().session().historySize(), 0u);
}

TEST_F(TableTest, ABonusJokerIsRefusedForARoundThatIsOverButNotYetClosed) {
  GameState game = CraftedGame(2, "", {"R6 R7 R8"});  // the local player has gone out
  Load(std::move(game));
  Frames(2);  // the state is there; its first refresh, which closes the round, comes at 0.1 s
  ASSERT_TRUE(table().session().game());
  EXPECT_FALSE(table().AcceptsJoker());
  EXPECT_FALSE(table().GiveJokerToPlayer());
  EXPECT_TRUE(state().players[0].cards.empty());
}

TEST_F(TableTest, AJokerFromTheReserveComesToTheHandAndAnUndoPutsItBack) {
  BonusManager::SetAvailableBonus(2);
  Open(CraftedGame(2, "R1 R2 R3"));
  TapElement("Joker button");
  Settle();
  EXPECT_NE(HandNotation().find('J'), std::string::npos);
  EXPECT_EQ(BonusManager::AvailableBonus(), 1);
  EXPECT_EQ(table().session().historySize(), 1u);
  TapElement("undo");
  Settle();
  EXPECT_EQ(HandNotation().find('J'), std::string::npos);
  EXPECT_EQ(BonusManager::AvailableBonus(), 2);  // never lost
  EXPECT_FALSE(table().undoButton->interactable);
  EXPECT_NEAR(table().undoButton->alpha, 0.0f, 1e-4);
}

TEST_F(TableTest, TheJokerControlCannotBeUsedWhileAComputerPlayerIsOnTurn) {
  BonusManager::SetAvailableBonus(2);
  GameState game = CraftedGame(2, "R1 R2 R3");
  game.playerOnTurn = 1;
  Load(std::move(game));
  Frames(20);  // before the driver starts
  TapElement("Joker button");
  Settle();
  EXPECT_EQ(BonusManager::AvailableBonus(), 2);
  EXPECT_EQ(HandNotation().find('J'), std::string::npos);
  EXPECT_FALSE(Find("Joker button").GetComponent<engine::Button>()->IsInteractable());
}

TEST_F(TableTest, TheDemonstrationGamePlaysWhenNothingIsHandedOver) {
  engine::PlayerPrefs::SetInt(rummy::TutorialController::FLAG_NAME, 1);
  tw.world.RegisterScene("Game", rummy::BuildGameScene);
  tw.world.LoadScene("Game");
  Settle();
  ASSERT_TRUE(table().session().game());
  EXPECT_EQ(state().groups.size(), 9u);
  for (const CardGroupController* view : table().cardGroups) EXPECT_GT(view->cardGroupId, 0);
}

// The dispensed pile shows its top card only; a tap opens every card it holds, most recent
// first, and OK, Escape or a tap beside the dialog close it. An empty pile opens nothing.
TEST_F(TableTest, ATapOnTheCompletedGroupsShowsEveryCardTheyHold) {
  GameState game = CraftedGame(2, "R1 B2 Y9");
  Open(game);
  TapElement("Dispensed cards");
  Frames(20);
  EXPECT_FALSE(Find("Completed groups dialog").localScale.x > 0.5f) << "nothing to show";

  game.dispensedCards = Cards("G7 R7 B7 Y7 J R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 J");
  Open(game);
  const auto closeBy = std::vector<std::function<void()>>{
      [&] { TapElement("Completed groups ok"); },
      [&] { tw.world.input().KeyDown(engine::Key::Escape); },
      [&] { Tap({2, 2}); },
  };
  for (const auto& close : closeBy) {
    TapElement("Dispensed cards");
    Frames(20);
    engine::SceneObject& dialog = Find("Completed groups dialog");
    ASSERT_GT(dialog.localScale.x, 0.5f);
    std::vector<std::string> shown;
    for (const auto& card : dialog.FindChild("Completed cards")->children())
      if (!card->destroyed()) shown.push_back(card->name);
    std::vector<std::string> held;
    for (const Card& card : game.dispensedCards) held.push_back(card.ToString());
    EXPECT_EQ(shown, held);
    close();
    Frames(20);
    EXPECT_LT(dialog.localScale.x, 0.5f);
    EXPECT_FALSE(table().leaveQuestionOpen());
  }
  EXPECT_FALSE(state().currentPlayerHasCardTaken);  // the table underneath was not touched
}

}  // namespace
}  // namespace table_testing
