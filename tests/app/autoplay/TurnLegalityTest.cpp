// The moves that autoplay carries out on the table: every kind of move on crafted tables, the
// rules' legality test, the fallback card, and whole turns of the computer's search replayed
// move by move.
#include "app/autoplay/TurnPlanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/AIPlayer.h"
#include "core/Random.h"
#include "tests/ai/TestTable.h"
#include "tests/app/autoplay/StateLayout.h"

namespace rummy::autoplay {
namespace {

using core::Card;
using core::GameState;
using core::Move;
using rummy::testing::TestTable;
using Kind = Move::Kind;

// Finds the card by its notation, because ids are not known when a case is written. A notation
// that is not in the hand throws: a made-up id would be refused as well, and a case that expects a
// refusal would then pass for the wrong reason.
int32_t HandCard(const GameState& state, const std::string& notation) {
  for (const Card& card : state.CurrentPlayer().cards)
    if (core::testing::Notation({card}) == notation) return card.id;
  throw std::runtime_error("no hand card " + notation);
}

// One move on a crafted table: the table before, and the move in notation (the hand card and
// the index of the group on the table).
struct MoveCase {
  const char* name;
  std::string hand;
  std::vector<std::string> groups;
  std::string discardPile;
  bool cardTaken;
  Kind kind;
  std::string card;  // empty for the draws
  // Index into groups, counted from 0; -1 leaves the move without a group.
  int group = -1;
  // Position of the joker within its group, counted from 0: in "R5 J R7" it is 1.
  int jokerIndex = -1;
};

// Translates the case into ids of the given state, so the move has to be tried on that state or on
// a copy of it. Card and group are set only where the case names them, which leaves draws with the
// defaults of Move.
Move Resolve(const MoveCase& c, const GameState& state) {
  Move move{c.kind};
  if (!c.card.empty()) move.cardId = HandCard(state, c.card);
  if (c.group >= 0) move.groupId = state.groups[static_cast<std::size_t>(c.group)].id;
  move.jokerIndex = c.jokerIndex;
  return move;
}

// Builds the state before the move. The stock is the same for every case and never empty, so that
// a draw from it has a card to take. The groups keep the order of the case, which is what makes
// its group index valid in Resolve.
GameState Table(const MoveCase& c) {
  TestTable table;
  table.Hand(c.hand).DiscardPile(c.discardPile).Stock("G11 B2");
  for (const std::string& group : c.groups) table.Group(group);
  table.state.currentPlayerHasCardTaken = c.cardTaken;
  return table.state;
}

class EveryKindOfMove : public ::testing::TestWithParam<MoveCase> {};

// Applies the move to a copy and compares it with the untouched state. The layout must differ, and
// the size of the hand shows that the card went the right way.
TEST_P(EveryKindOfMove, IsAllowedAndTakesTheCardWhereItSays) {
  const GameState before = Table(GetParam());
  const Move move = Resolve(GetParam(), before);
  ASSERT_EQ(move.CanApply(before), core::Refusal::None) << move;
  GameState after = before;
  move.Apply(after);
  EXPECT_NE(testing::Layout(after), testing::Layout(before)) << move;
  const std::size_t handBefore = before.CurrentPlayer().cards.size();
  // The hand is looked up by the player who made the move, since a discard can pass the turn and
  // CurrentPlayer() would then be someone else.
  const std::size_t handAfter = after.players[static_cast<std::size_t>(before.playerOnTurn)].cards.size();
  // With two cards in hand, a draw leaves three and laying or discarding leaves one. A swap leaves
  // two, as the joker comes into the hand for the card laid.
  const std::size_t expected = move.IsDraw() ? handBefore + 1 : move.kind == Kind::SwapJoker ? handBefore : handBefore - 1;
  EXPECT_EQ(handAfter, expected) << move;
  if (move.IsDiscard()) {
    EXPECT_EQ(after.discardedCards.back().id, move.cardId);
  }
}

// The names become parts of the test names, so they must be unique and made of letters, digits and
// underscores. In SwapForAJoker the closing 1, 1 mean the second group, "R5 J R7", and the joker
// between its five and seven.
INSTANTIATE_TEST_SUITE_P(
    Moves, EveryKindOfMove,
    ::testing::Values(
        MoveCase{"DrawFromStock", "R1 Y5", {}, "B3", false, Kind::TakeStock, ""},
        MoveCase{"TakeDiscardTop", "R1 Y5", {}, "B3 G9", false, Kind::TakeDiscard, ""},
        MoveCase{"NewGroup", "R5 Y1", {"B1 B2 B3"}, "", true, Kind::NewGroup, "R5"},
        MoveCase{"LayAtTheEndOfARun", "R8 Y1", {"B1 B2 B3", "R5 R6 R7"}, "", true, Kind::LayAtEnd, "R8", 1},
        MoveCase{"LayAtTheFrontOfARun", "R4 Y1", {"R5 R6 R7"}, "", true, Kind::LayAtFront, "R4", 0},
        MoveCase{"LayOnASet", "Y5 Y1", {"R5 G5 B5"}, "", true, Kind::LayAtEnd, "Y5", 0},
        MoveCase{"JokerAtTheFrontOfARun", "J Y1", {"R5 R6 R7"}, "", true, Kind::LayAtFront, "J", 0},
        MoveCase{"JokerAtTheEndOfARun", "J Y1", {"R5 R6 R7"}, "", true, Kind::LayAtEnd, "J", 0},
        MoveCase{"SwapForAJoker", "R6 Y1", {"B1 B2 B3", "R5 J R7"}, "", true, Kind::SwapJoker, "R6", 1, 1},
        MoveCase{"Discard", "R1 Y5", {}, "B3", true, Kind::Discard, "Y5"},
        // The computer players clear the full groups with their discard.
        MoveCase{"DiscardClearingAFullSet", "R1 Y9", {"R5 G5 B5 Y5"}, "", true, Kind::DiscardAndClear, "R1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LegalityCase {
  MoveCase move;
  bool allowed;
};

class Legality : public ::testing::TestWithParam<LegalityCase> {};

// Only whether the move is refused counts here, not the reason. A forbidden case should therefore
// break a single rule and be right in everything else, such as the card having been taken.
TEST_P(Legality, FollowsTheRules) {
  const GameState state = Table(GetParam().move);
  EXPECT_EQ(Resolve(GetParam().move, state).CanApply(state) == core::Refusal::None, GetParam().allowed);
}

// Fills the table up to the limit with complete runs, so that the number of groups is what stands
// against one more.
const std::vector<std::string> kNineGroups(GameState::MAX_ALLOWED_GROUPS, "B1 B2 B3");

// Several cases come in pairs that differ in one detail. In "R5 J R7 J" the joker at index 1
// stands for the six and the one at index 3 for the eight, so R6 may be swapped for the first
// only.
INSTANTIATE_TEST_SUITE_P(
    Moves, Legality,
    ::testing::Values(
        LegalityCase{{"SecondDraw", "R1 Y5", {}, "B3", true, Kind::TakeStock, ""}, false},
        LegalityCase{{"LayBeforeTheDraw", "R8 Y5", {"R5 R6 R7"}, "", false, Kind::LayAtEnd, "R8", 0}, false},
        LegalityCase{{"CardThatDoesNotFit", "G8 Y5", {"R5 R6 R7"}, "", true, Kind::LayAtEnd, "G8", 0}, false},
        LegalityCase{{"WrongEndOfARun", "R8 Y5", {"R5 R6 R7"}, "", true, Kind::LayAtFront, "R8", 0}, false},
        LegalityCase{{"EitherEndOfASet", "Y5 R1", {"R5 G5 B5"}, "", true, Kind::LayAtFront, "Y5", 0}, true},
        LegalityCase{{"JokerBeginsNoGroup", "J Y5", {}, "", true, Kind::NewGroup, "J"}, false},
        LegalityCase{{"TenthGroup", "Y5 R1", kNineGroups, "", true, Kind::NewGroup, "Y5"}, false},
        LegalityCase{{"SwapAtAnotherJoker", "R6 Y5", {"R5 J R7 J"}, "", true, Kind::SwapJoker, "R6", 0, 3}, false},
        LegalityCase{{"SwapAtItsJoker", "R6 Y5", {"R5 J R7 J"}, "", true, Kind::SwapJoker, "R6", 0, 1}, true},
        LegalityCase{{"DiscardBesideAGroupOfTwo", "R1 Y5", {"R5 R6"}, "", true, Kind::Discard, "Y5"}, false},
        LegalityCase{{"Discard", "R1 Y5", {"R5 R6 R7"}, "", true, Kind::Discard, "Y5"}, true},
        LegalityCase{{"TakeFromAnEmptyDiscardPile", "R1 Y5", {}, "", false, Kind::TakeDiscard, ""}, false}),
    [](const auto& info) { return std::string(info.param.move.name); });

// The group exists and the card has been taken, so the unknown id is the only thing wrong, and the
// exact refusal can be checked.
TEST(Legality, UnknownCardIsNoMove) {
  TestTable table;
  table.Hand("R8 Y5").Group("R5 R6 R7");
  table.state.currentPlayerHasCardTaken = true;
  EXPECT_EQ(Move::LayAtEnd(999999, table.state.groups[0].id).CanApply(table.state), core::Refusal::CardNotInHand);
}

// The number decides, not the colour, and a joker is chosen only when the hand holds nothing else.
// An empty hand gives no card, shown as "-".
TEST(HighestCard, IsTheHighestCardThatIsNoJoker) {
  TestTable table;
  const auto notation = [](const std::optional<Card>& card) { return card ? core::testing::Notation({*card}) : "-"; };
  EXPECT_EQ(notation(HighestCard(table.Cards("R3 J Y12 B7"))), "Y12");
  EXPECT_EQ(notation(HighestCard(table.Cards("J R2"))), "R2");
  EXPECT_EQ(notation(HighestCard(table.Cards("J"))), "J");
  EXPECT_EQ(notation(HighestCard({})), "-");
}

// Whole turns of seeded games: every move of the search's turn is one that the rules allow in
// the state before it and that leads to the state after it.
TEST(ComputerTurnMoves, ReplayEveryTurnOfSeededGamesMoveByMove) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    zolb::core::SeedSource::Fix(seed);
    // Gives tables of two to four players: seed 1 plays with three, seed 2 with four, seed 3 with
    // two, and so on.
    GameState game = GameState::NewGameState(static_cast<int32_t>(seed % 3) + 2);
    // A negative winner index means that nobody has gone out yet; the limit of 60 ends games that
    // go on for long.
    for (int turn = 0; turn < 60 && game.RoundWinnerPlayerIndex() < 0; ++turn) {
      const rummy::ComputerTurn played = AIPlayer::ComputeMoves(game);
      const std::vector<GameState>& chain = played.states;
      const std::vector<Move>& moves = played.moves;
      // The chain begins with the state before the first move, so a turn of three moves has four
      // states. The loop relies on this when it reads chain[k + 1].
      ASSERT_EQ(moves.size(), chain.size() - 1) << "seed " << seed << ", turn " << turn;
      for (std::size_t k = 0; k < moves.size(); ++k) {
        ASSERT_EQ(moves[k].CanApply(chain[k]), core::Refusal::None) << moves[k];
        GameState replayed = chain[k];
        moves[k].Apply(replayed);
        // Layout sorts the hands, so a different order of the cards in a hand does not count as a
        // difference.
        EXPECT_EQ(testing::Layout(replayed), testing::Layout(chain[k + 1])) << moves[k];
      }
      game = chain.back();
    }
  }
  // The seed source is shared by the whole program, so it goes back to the clock for whatever runs
  // next.
  zolb::core::SeedSource::UseClock();
}

}  // namespace
}  // namespace rummy::autoplay
