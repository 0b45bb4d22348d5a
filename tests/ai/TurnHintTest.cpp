// The hint for the local player: the next step of the strong opponent's plan, made on what the
// player sees, so the same for every stock order and every content of the other hands.
#include "ai/TurnHint.h"

#include <gtest/gtest.h>

#include "ai/HintedTurns.h"

#include <algorithm>

#include "TestTable.h"

namespace rummy {
namespace {

using testing::TestTable;
using Kind = core::Move::Kind;

// One position in card texts. cardTaken sets the phase of the turn: false asks which pile to draw
// from, true which card to lay or discard.
struct HintCase {
  const char* name;
  const char* hand;
  const char* discardPile;
  std::vector<const char*> groups;
  bool cardTaken;
  Kind expected;
};

// The turn goes to player 0 before Hand is called, because Hand fills the hand of the player on
// turn and TestTable starts with player 1. The stock is made before the groups and uses up ids, so
// two tables give their groups the same ids only if their stocks have equally many cards.
TestTable LocalPlayerTable(const HintCase& c, const char* stock, const char* otherHand) {
  TestTable table;
  table.state.playerOnTurn = 0;
  table.Hand(c.hand).DiscardPile(c.discardPile).Stock(stock);
  for (const char* group : c.groups) table.Group(group);
  table.state.players[1].cards = table.Cards(otherHand);
  table.state.currentPlayerHasCardTaken = c.cardTaken;
  return table;
}

class TurnHintCases : public ::testing::TestWithParam<HintCase> {};

TEST_P(TurnHintCases, GivesTheStepThatTheViewCallsForWhateverTheStockAndTheOtherHandsHold) {
  const HintCase& c = GetParam();
  // Two tables that differ only in what the player cannot see; the ids of the seen cards are
  // the same because both are made in the same order.
  TestTable one = LocalPlayerTable(c, "R1 G2 B3 Y4 R8", "G9 G10 G11 B1 B1");
  TestTable other = LocalPlayerTable(c, "J R6 R9 G5 Y12", "J J R7 R8 R9");
  const core::GameState before = one.state.Clone();
  const TurnHint hint = NextStepHint(TableView::Of(one.state));
  ASSERT_TRUE(hint.move);
  EXPECT_EQ(hint.move->kind, c.expected);
  // The hint names cards and groups by id, so this comparison needs equal ids on both tables,
  // which holds because both stocks have five cards.
  EXPECT_EQ(hint, NextStepHint(TableView::Of(other.state)));
  // Asking changes nothing.
  EXPECT_EQ(testing::Text(one.state.players[0].cards), testing::Text(before.players[0].cards));
  EXPECT_EQ(one.state.cardStock.size(), before.cardStock.size());
}

// The last card written is the top of the pile: R7 continues R5 R6 and is taken, while Y1
// completes no group with the same hand. In the last hand no two cards share a colour or a value.
INSTANTIATE_TEST_SUITE_P(
    Positions, TurnHintCases,
    ::testing::Values(
        HintCase{"DiscardPileCompletesARun", "R5 R6 B2 G9 Y11", "B8 R7", {}, false, Kind::TakeDiscard},
        HintCase{"NothingOnTheDiscardPileHelps", "R5 R6 B2 G9 Y11", "B8 Y1", {}, false, Kind::TakeStock},
        HintCase{"ARunInHandIsLaidOut", "R5 R6 R7 B2 G9", "B8", {}, true, Kind::NewGroup},
        HintCase{"ACardFitsAGroupOnTheTable", "G4 B2 Y9", "B8", {"G5 G6 G7"}, true, Kind::LayAtFront},
        HintCase{"NothingToLayTheCardToDiscard", "R1 B5 Y9 G12", "B8", {}, true, Kind::Discard}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TurnHint, ANewGroupNamesAllItsCardsAndAnAdditionItsEnd) {
  TestTable run;
  run.state.playerOnTurn = 0;
  run.Hand("B2 R5 R6 R7 G9").DiscardPile("B8").Stock("Y3");
  run.state.currentPlayerHasCardTaken = true;
  const TurnHint begin = NextStepHint(TableView::Of(run.state));
  ASSERT_TRUE(begin.move);
  ASSERT_EQ(begin.move->kind, Kind::NewGroup);
  // Filled in hand order and not sorted, so the comparison below relies on ids rising in the order
  // in which the hand was written.
  std::vector<int32_t> expected;
  for (const auto& card : run.state.players[0].cards)
    if (card.color == core::Card::Color::Red) expected.push_back(card.id);
  // A sorted copy, so the order of the named cards does not matter here; the original order is
  // still needed below, where its first card must be the one the move lays.
  std::vector<int32_t> named = begin.groupCardIds;
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, expected);
  EXPECT_EQ(begin.move->cardId, begin.groupCardIds.front());

  TestTable front;
  front.state.playerOnTurn = 0;
  front.Hand("G4 B2 Y9").DiscardPile("B8").Stock("Y3").Group("G5 G6 G7");
  front.state.currentPlayerHasCardTaken = true;
  const TurnHint add = NextStepHint(TableView::Of(front.state));
  ASSERT_TRUE(add.move);
  EXPECT_EQ(add.move->groupId, front.state.groups[0].id);
  EXPECT_EQ(add.move->kind, Kind::LayAtFront);
  EXPECT_EQ(add.move->cardId, front.state.players[0].cards[0].id);
}

TestTable AfterTheDraw(const char* hand, std::vector<const char*> groups = {}) {
  TestTable table;
  table.state.playerOnTurn = 0;
  table.Hand(hand).DiscardPile("B8").Stock("Y3 G1");
  table.state.players[1].cards = table.Cards("G9 G10 G11");  // an empty hand would have gone out
  for (const char* group : groups) table.Group(group);
  table.state.currentPlayerHasCardTaken = true;
  return table;
}

TEST(TurnHint, FollowedStepByStepItCompletesTheGroupItBeganAndEndsTheTurn) {
  TestTable table = AfterTheDraw("R9 R10 R11 R12 B2 G5");
  // PlayTurnByHint plays on the given state itself, so the table checked below is the one at the
  // end of the turn.
  const HintedTurn turn = PlayTurnByHint(table.state);
  EXPECT_EQ(turn.refusal, core::Refusal::None);
  EXPECT_TRUE(turn.ended);
  ASSERT_EQ(table.state.groups.size(), 1u) << "a second group was begun for cards of the first";
  EXPECT_EQ(testing::Text(table.state.groups[0].cards), "R9 R10 R11 R12");
}

struct ShortGroupCase {
  const char* name;
  const char* hand;
  const char* shortGroup;  // begun earlier in the turn
  bool completable;
};

class ShortGroupCases : public ::testing::TestWithParam<ShortGroupCase> {};

TEST_P(ShortGroupCases, AGroupOfFewerThanThreeCardsIsCompletedFirstOrUndoIsAdvised) {
  const ShortGroupCase& c = GetParam();
  TestTable table = AfterTheDraw(c.hand, {"G5 G6 G7"});
  table.Group(c.shortGroup);
  // The short group was added last, so back() finds it; groups[0] is the finished green run.
  const int32_t shortGroupId = table.state.groups.back().id;
  const TurnHint hint = NextStepHint(TableView::Of(table.state));
  // Advice to undo comes without a move, so there is no step to check or play.
  if (!c.completable) {
    EXPECT_TRUE(hint.undoFirst);
    EXPECT_FALSE(hint.move);
    return;
  }
  EXPECT_FALSE(hint.undoFirst);
  ASSERT_TRUE(hint.move);
  EXPECT_EQ(hint.move->CanApply(table.state), core::Refusal::None);
  // A joker swap is let through whichever group it names, since the joker it brings to the hand
  // can fill the short group.
  EXPECT_TRUE(hint.move->groupId == shortGroupId || hint.move->kind == Kind::SwapJoker) << hint.move->ToString();
  const HintedTurn turn = PlayTurnByHint(table.state);
  EXPECT_EQ(turn.refusal, core::Refusal::None);
  EXPECT_TRUE(turn.ended);
}

// R9 needs two more cards and can get them from R10 R11 R12; R2 G2 takes Y2 as its third colour.
// R4 R5 needs R3, R6 or a joker, and B2 Y7 Y11 holds none of these, so the last case expects the
// advice to undo.
INSTANTIATE_TEST_SUITE_P(
    Positions, ShortGroupCases,
    ::testing::Values(ShortGroupCase{"OneCardOfARun", "R10 R11 R12 B2 Y7", "R9", true},
                      // A new group of three elsewhere earns more, but the short one must be done.
                      ShortGroupCase{"TwoCardsOfASetBesideABetterRun", "B4 B5 B6 Y2 Y7", "R2 G2", true},
                      ShortGroupCase{"OnlyAJokerCompletesIt", "J B2 Y7", "R4 R5", true},
                      ShortGroupCase{"NothingCompletesIt", "B2 Y7 Y11", "R4 R5", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct JokerCase {
  const char* name;
  const char* hand;
  const char* group;
  const char* cardThatFits;
};

class JokerCases : public ::testing::TestWithParam<JokerCase> {};

TEST_P(JokerCases, TheCardThatFitsIsLaidNotTheJoker) {
  const JokerCase& c = GetParam();
  TestTable table = AfterTheDraw(c.hand, {c.group});
  const HintedTurn turn = PlayTurnByHint(table.state);
  EXPECT_EQ(turn.wastedJokers, 0);
  EXPECT_TRUE(turn.ended);
  const auto& laid = table.state.groups[0].cards;
  EXPECT_NE(testing::Text(laid).find(c.cardThatFits), std::string::npos) << testing::Text(laid);
}

// Both the joker and the named card fit the group: Y1 is the colour missing from the set of ones,
// B11 follows B10 and Y6 comes before Y7. The other two cards of each hand do not fit it.
INSTANTIATE_TEST_SUITE_P(
    Positions, JokerCases,
    ::testing::Values(JokerCase{"TheFourthColourOfASet", "Y1 J B5 G9", "R1 G1 B1", "Y1"},
                      JokerCase{"TheNextCardOfARun", "B11 J R3 G7", "B8 B9 B10", "B11"},
                      JokerCase{"TheCardBeforeARun", "Y6 J R2 G9", "Y7 Y8 Y9", "Y6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TurnHint, WholeTurnsByTheHintAloneAreLegalEndAndSpendNoJokerWhereACardFits) {
  // Games of two, three and four players; hint_turns measures more.
  const HintedTurnsReport report = MeasureHintedTurns(31000, 60);
  // Without this count the zeros below would prove little, as a run that played no turn could
  // report them too.
  EXPECT_EQ(report.turns, 60);
  EXPECT_EQ(report.refusedTurns, 0);
  EXPECT_EQ(report.unendedTurns, 0);
  EXPECT_EQ(report.wastedJokers, 0);
}

}  // namespace
}  // namespace rummy
