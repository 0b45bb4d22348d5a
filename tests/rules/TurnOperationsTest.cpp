/*
 * Plays single moves of a turn on a GameState built by hand and checks the hands, groups, piles
 * and points they leave behind. Each test starts from SmallTable, adds the groups or piles it
 * needs and then calls the operation under test. Cards are mostly compared through their notation,
 * and by id where it matters that the very same card moved. Piles are written bottom first, so the
 * last card named is the one drawn next.
 */
#include <gtest/gtest.h>

#include "CardNotation.h"
#include "StateChecks.h"
#include "core/LogCapture.h"
#include "rules/GameState.h"

namespace rummy::core {
namespace {

using testing::Cards;
using testing::Group;
using testing::Notation;
using AddType = CardGroup::AddType;
using Reason = EarnedPoints::Reason;

// A small table: three players, the given hand for the player on turn (player 0), a short
// stock and discard pile.
GameState SmallTable(const std::string& hand) {
  // playerOnTurn is left at its initial value, which the tests rely on to be seat 0; tests about
  // another seat set it themselves.
  GameState state;
  state.players.resize(3);
  state.players[0].cards = Cards(hand);
  state.players[1].cards = Cards("G1 G2");
  state.players[2].cards = Cards("Y11");
  state.cardStock = Cards("B1 B2 B3");
  state.discardedCards = Cards("Y8 Y9");
  // New ids are taken from this counter, so a test can name them beforehand: the first group begun
  // gets id 500, and so does a bonus joker if it comes first.
  state._sequence = 500;
  return state;
}

// Searches only the hand of the player on turn and returns the first match. A card that has
// already been played is no longer found, so ids needed after a move must be fetched before it.
int32_t IdOf(const GameState& state, const std::string& notation) {
  for (const Card& card : state.CurrentPlayer().cards) {
    if (Notation({card}) == notation) return card.id;
  }
  // Throwing stops a test with a mistyped card here, before a made-up id could reach the operation
  // under test.
  throw std::invalid_argument("not in hand: " + notation);
}

// Keeps the order in which the points were earned but drops the card and player ids, which the
// tests check separately on earnedPoints.
std::vector<std::pair<Reason, int32_t>> Events(const GameState& state) {
  std::vector<std::pair<Reason, int32_t>> events;
  for (const auto& e : state.earnedPoints) events.emplace_back(e.reason, e.points);
  return events;
}

// Beginning a group pays 20 for the start and then the card's own value, so R5 gives 20 + 5 = 25.
TEST(TurnOperations, BeginningAGroupScoresTwoEvents) {
  GameState state = SmallTable("R5 J R7");
  CardGroup& group = state.MoveCardToNewGroup(IdOf(state, "R5"));
  EXPECT_EQ(group.id, 500);
  EXPECT_EQ(Notation(group.cards), "R5");
  EXPECT_EQ(state.players[0].points, 25);
  EXPECT_EQ(Events(state), (std::vector<std::pair<Reason, int32_t>>{{Reason::GROUP_STARTED, 20},
                                                                     {Reason::CARD_ADDED_TO_GROUP, 5}}));
  EXPECT_EQ(state.earnedPoints[0].cardId, group.cards[0].id);
  EXPECT_EQ(state.earnedPoints[0].playerId, 0);

  // Adding to an existing group pays the card's value alone: 25 + 20 = 45.
  state.MoveCardToGroup(500, IdOf(state, "J"), AddType::Append);
  EXPECT_EQ(state.players[0].points, 45);  // a joker is worth 20
  EXPECT_EQ(Notation(state.players[0].cards), "R7");
  // -1 stands for no winner yet, as R7 is still in hand.
  EXPECT_EQ(state.RoundWinnerPlayerIndex(), -1);
}

// A group is full in two ways: four cards of one number, or a run of twelve. The bonus of 50 comes
// as an event of its own after the card's value, giving 5 + 50 = 55 for the first case and 1 + 50
// = 51 for the second.
TEST(TurnOperations, CompletingAGroupAddsFifty) {
  struct Case {
    const char* group;
    const char* card;
    AddType end;
  };
  const Case cases[] = {
      {"R5 G5 B5", "Y5", AddType::Append},
      {"R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12", "R1", AddType::Prepend},
  };
  for (const Case& c : cases) {
    // G9 stays behind, so the move that fills the group does not also empty the hand.
    GameState state = SmallTable(std::string(c.card) + " G9");
    state.groups.push_back(Group(c.group, 7));
    state.MoveCardToGroup(7, IdOf(state, c.card), c.end);
    const int32_t value = testing::MakeCard(c.card).value;
    EXPECT_EQ(Events(state), (std::vector<std::pair<Reason, int32_t>>{{Reason::CARD_ADDED_TO_GROUP, value},
                                                                       {Reason::GROUP_FINISHED, 50}}))
        << c.group;
    EXPECT_EQ(state.players[0].points, value + 50);
  }
}

// The joker stands for R4 in front of R5 and R6. The swap pays a flat 20, with nothing added for
// the value of R4, and the event names the card that was put down, not the joker.
TEST(TurnOperations, JokerSwapPutsTheJokerWhereTheCardWas) {
  GameState state = SmallTable("G2 R4 Y6");
  state.groups.push_back(Group("J R5 R6", 7));
  const int32_t joker = state.groups[0].cards[0].id;
  const int32_t four = IdOf(state, "R4");
  // CanReplaceJoker gives the position that ReplaceJoker expects as its last argument; cards[1] is
  // the R4 in hand.
  state.ReplaceJoker(four, 7, state.groups[0].CanReplaceJoker(state.players[0].cards[1]));
  EXPECT_EQ(Notation(state.groups[0].cards), "R4 R5 R6");
  EXPECT_EQ(Notation(state.players[0].cards), "G2 J Y6");
  // The joker takes over slot 1 of the hand, where R4 was, and keeps its own id.
  EXPECT_EQ(state.players[0].cards[1].id, joker);
  EXPECT_EQ(Events(state), (std::vector<std::pair<Reason, int32_t>>{{Reason::JOKER_SWAP, 20}}));
  EXPECT_EQ(state.earnedPoints[0].cardId, four);
  EXPECT_EQ(state.players[0].points, 20);
}

// An operation has to check its arguments before it changes anything. Each call below has one
// argument wrong, and the saved bytes show whether a card, a point or the generator was touched.
TEST(TurnOperations, FailuresLeaveTheStateAsItWas) {
  GameState state = SmallTable("R5 R6");
  state.groups.push_back(Group("R7 R8 R9", 7));
  const auto before = testing::SavedBytes(state);
  // The snapshot is shared by all calls, so a change left by one would also show up in those after
  // it. ADD_FAILURE does not end the test, so the remaining calls still run.
  auto expectFailure = [&](auto operation, const std::string& message) {
    try {
      operation();
      ADD_FAILURE() << "no failure, expected " << message;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_EQ(testing::SavedBytes(state), before) << message;
  };
  const int32_t six = IdOf(state, "R6");
  expectFailure([&] { state.MoveCardToGroup(99, six, AddType::Prepend); }, "No group found with id 99");
  expectFailure([&] { state.MoveCardToGroup(7, 12345, AddType::Prepend); }, "Unknown card with id 12345");
  // R6 does fit in front of R7, so only the end is at fault: Both does not say where the card
  // should go.
  expectFailure([&] { state.MoveCardToGroup(7, six, AddType::Both); }, "Illegal AddType Both");
  expectFailure([&] { state.MoveCardToNewGroup(4242); }, "Unknown card with id 4242");
  expectFailure([&] { state.RemoveCardFromCurrentPlayer(-3); }, "Unknown card with id -3");
  expectFailure([&] { state.ReplaceJoker(six, 98, 0); }, "No group found with id 98");
}

// The two top discards stay, in swapped order, and the other used cards become the stock: G1, G2,
// B7, B8 and B9 make five, and one is drawn at once, which leaves four.
TEST(TurnOperations, EmptyStockIsRefilledFromTheUsedCards) {
  zolb::core::LogCapture log;
  GameState state = SmallTable("R5");
  state.cardStock.clear();
  state.discardedCards = Cards("G1 G2 G3 G4");  // G4 on top
  state.dispensedCards = Cards("B7 B8 B9");
  const Card drawn = state.TakeFromStock();
  EXPECT_EQ(Notation(state.discardedCards), "G4 G3");
  EXPECT_EQ(state.cardStock.size(), 4u);
  EXPECT_EQ(state.players[0].cards.back(), drawn);
  EXPECT_TRUE(state.currentPlayerHasCardTaken);
  EXPECT_EQ(log.Count("Recycle used cards"), 1);
  // The sum counts the cards before the draw: three hands of 1, 2 and 1, four discards and three
  // dispensed cards, 11 in all.
  EXPECT_TRUE(testing::EveryCardOnce(state, 1 + 2 + 1 + 4 + 3));
}

// SmallTable puts nothing in dispensedCards, so with the discards gone there is no card left to
// refill from.
TEST(TurnOperations, DrawFromAStockThatCannotBeRefilledFailsInsteadOfLooping) {
  GameState state = SmallTable("R5");
  state.cardStock.clear();
  state.discardedCards.clear();
  EXPECT_THROW(state.TakeFromStock(), std::logic_error);
}

TEST(TurnOperations, DrawFromTheDiscardPile) {
  GameState state = SmallTable("R5");
  state.TakeFromDiscardStock();
  EXPECT_EQ(Notation(state.players[0].cards), "R5 Y9");
  EXPECT_EQ(Notation(state.discardedCards), "Y8");
  EXPECT_TRUE(state.currentPlayerHasCardTaken);
}

// The open run could take a card, so help would have something to offer. At chance 0 not even a
// random number may be drawn, since that would shift every later result of the generator.
TEST(CardHelp, WithoutHelpTheGeneratorIsUntouched) {
  GameState state = SmallTable("R5");
  state.groups.push_back(Group("R7 R8 R9", 7));
  const auto rngBefore = state.rnd;
  const Card drawn = state.TakeCardFromStock(0.0f);
  EXPECT_EQ(Notation({drawn}), "B3");
  EXPECT_EQ(state.rnd, rngBefore);
}

// The only card missing from the three sevens is R7. The top card B3 takes on that face but keeps
// its id, so the id still occurs once in the state.
TEST(CardHelp, CertainHelpExtendsAnOpenGroupAndKeepsTheId) {
  zolb::core::LogCapture log;
  GameState state = SmallTable("R5");
  state.groups.push_back(Group("R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12", 6));  // full: never chosen
  state.groups.push_back(Group("G7 B7 Y7", 7));
  const int32_t stockTopId = state.cardStock.back().id;
  const Card drawn = state.TakeCardFromStock(1.0f);
  EXPECT_EQ(drawn.id, stockTopId);
  EXPECT_EQ(Notation({drawn}), "R7");
  EXPECT_EQ(Notation({state.players[0].cards.back()}), "R7");
  EXPECT_EQ(state.players[0].cards.back().id, stockTopId);
  // This has to be an ASSERT, because the next check reads the last captured line.
  ASSERT_EQ(log.Count("Replace matching card: "), 1);
  EXPECT_EQ(log.Lines().back().text, "Replace matching card: [" + std::to_string(stockTopId) +
                                         " Blue 3] -> [" + std::to_string(stockTopId) + " Red 7]");
}

TEST(CardHelp, RunGrowingAtBothEndsGivesEitherEnd) {
  std::set<std::string> seen;
  // Stops once both ends have been seen. The limit of 64 makes a choice that always falls on one
  // end fail the comparison below instead of looping forever.
  for (int round = 0; round < 64 && seen.size() < 2; ++round) {
    GameState state = SmallTable("R5");
    state.groups.push_back(Group("G5 G6 G7", 7));
    seen.insert(Notation({state.TakeCardFromStock(1.0f)}));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"G4", "G8"}));
}

TEST(CardHelp, NoOpenGroupMeansNoHelp) {
  GameState state = SmallTable("R5");
  EXPECT_EQ(Notation({state.TakeCardFromStock(1.0f)}), "B3");
}

// A group needs at least three cards before the turn may end: one and two cards block it, the
// third frees it.
TEST(TurnOperations, EndingTheTurnNeedsCompleteGroups) {
  GameState state = SmallTable("R5 R6 R7 G9");
  EXPECT_TRUE(state.CanCompleteRound());  // empty table
  state.MoveCardToNewGroup(IdOf(state, "R5"));
  EXPECT_FALSE(state.CanCompleteRound());
  state.MoveCardToGroup(state.groups[0].id, IdOf(state, "R6"), AddType::Append);
  EXPECT_FALSE(state.CanCompleteRound());
  state.MoveCardToGroup(state.groups[0].id, IdOf(state, "R7"), AddType::Append);
  EXPECT_TRUE(state.CanCompleteRound());
}

// Seat 2 is the last of three, so the turn wraps round to seat 0.
TEST(TurnOperations, CompleteRoundDiscardsAndPassesTheTurn) {
  GameState state = SmallTable("R5 G9");
  state.playerOnTurn = 2;
  state.players[2].cards = Cards("Y11 B4");
  state.currentPlayerHasCardTaken = true;
  // A copy, because the card leaves the hand during the call and is compared afterwards.
  const Card discard = state.players[2].cards[1];
  state.CompleteRound(discard);
  EXPECT_EQ(state.playerOnTurn, 0);
  EXPECT_FALSE(state.currentPlayerHasCardTaken);
  EXPECT_EQ(state.discardedCards.back(), discard);
  EXPECT_EQ(Notation(state.players[2].cards), "Y11");
  EXPECT_TRUE(state.firstPointsCollected);
}

// The card may be named by the hand that the discard shortens: the card that went is the one
// named, not the one that moved up into its place.
TEST(TurnOperations, DiscardingACardNamedInTheHandDiscardsThatCard) {
  GameState state = SmallTable("R5 G9 B2");
  state.currentPlayerHasCardTaken = true;
  state.CompleteRound(state.players[0].cards[0]);
  EXPECT_EQ(Notation({state.discardedCards.back()}), "R5");
  EXPECT_EQ(Notation(state.players[0].cards), "G9 B2");
}

// The local player is seat 0. The joker is a new card, so it takes id 500 and moves the counter on
// to 501.
TEST(TurnOperations, BonusJokerGoesToTheLocalPlayerWhoeverIsOnTurn) {
  GameState state = SmallTable("R5");
  state.playerOnTurn = 1;
  state.GiveJokerToLocalPlayer();
  EXPECT_EQ(Notation(state.players[0].cards), "R5 J");
  EXPECT_EQ(state.players[0].cards.back().id, 500);
  EXPECT_EQ(state._sequence, 501);
  EXPECT_EQ(state.players[1].cards.size(), 2u);
}

TEST(TurnOperations, ClearingFullGroupsPutsTheLaterOneFirst) {
  GameState state = SmallTable("R5");
  state.groups.push_back(Group("R7 G7 B7 Y7", 1));
  state.groups.push_back(Group("G1 G2 G3", 2));
  state.groups.push_back(Group("R9 G9 B9 Y9", 3));
  state.dispensedCards = Cards("Y12");
  state.ClearCompleteGroups();
  ASSERT_EQ(state.groups.size(), 1u);
  EXPECT_EQ(state.groups[0].id, 2);
  // Full groups are taken in table order and each is put in front of the pile, its own cards in
  // unchanged order: first R7 to Y7 before Y12, then R9 to Y9 before those.
  EXPECT_EQ(Notation(state.dispensedCards), "R9 G9 B9 Y9 R7 G7 B7 Y7 Y12");
}

TEST(TurnOperations, ConsistencyCheckFindsADoubledCard) {
  GameState state = SmallTable("R5 G9");
  EXPECT_NO_THROW(state.CheckCardConsistence());
  const Card doubled = state.players[0].cards[0];
  state.cardStock.push_back(doubled);
  try {
    state.CheckCardConsistence();
    FAIL() << "no failure";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "doubled card: " + doubled.ToString());
  }
  // Cards in groups are outside the check.
  state.cardStock.pop_back();
  // The same card now lies in a hand and in a group without an exception. EveryCardOnce reads the
  // groups as well, so it is the check to use when they matter.
  state.groups.push_back(CardGroup{5, {doubled}});
  EXPECT_NO_THROW(state.CheckCardConsistence());
}

}  // namespace
}  // namespace rummy::core
