// The strong opponent: it plays on what a player at the table sees, its decisions in small
// positions where the better move is clear, and the chain it hands to the table.
#include "ai/StrongPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "TestTable.h"
#include "ai/AIPlayer.h"
#include "core/Random.h"

namespace rummy {
namespace {

using core::Card;
using core::CardGroup;
using core::GameState;
using testing::TestTable;
using testing::Text;

std::string SavedForm(const GameState& state) {
  std::ostringstream bytes;
  state.Serialize(bytes);
  return bytes.str();
}

std::vector<int32_t> Ids(const std::vector<Card>& cards) {
  std::vector<int32_t> ids;
  for (const Card& card : cards) ids.push_back(card.id);
  return ids;
}

// What the player on turn of the chain's first state sees in a state of its turn.
std::string MoverSees(const GameState& state, std::size_t mover) {
  std::ostringstream text;
  text << "turn " << state.playerOnTurn << " hand " << testing::Text(state.players[mover].cards) << " [";
  for (int32_t id : Ids(state.players[mover].cards)) text << id << ' ';
  text << "] groups";
  for (const CardGroup& group : state.groups) {
    text << " " << group.id << ":";
    for (int32_t id : Ids(group.cards)) text << id << ',';
  }
  text << " discard";
  for (int32_t id : Ids(state.discardedCards)) text << ' ' << id;
  text << " dispensed " << state.dispensedCards.size() << " points " << state.players[mover].points;
  return text.str();
}

std::vector<std::string> MoverSees(const std::vector<GameState>& chain) {
  std::vector<std::string> seen;
  const auto mover = static_cast<std::size_t>(chain.front().playerOnTurn);
  for (const GameState& state : chain) seen.push_back(MoverSees(state, mover));
  return seen;
}

bool DrewFromDiscardPile(const std::vector<GameState>& chain) {
  return chain[1].CurrentPlayer().cards.back() == chain[0].discardedCards.back();
}

// A game of four computer players after `turns` turns of the classic search, with a computer
// player on turn.
GameState MidGame(uint64_t seed, int32_t turns) {
  zolb::core::SeedSource::Fix(seed);
  GameState state = GameState::NewGameState(4);
  for (int32_t turn = 0; turn < turns || state.playerOnTurn == 0; ++turn) {
    GameState next = AIPlayer::ComputeMoves(state).states.back();
    if (next.IsRoundOver()) break;
    state = std::move(next);
  }
  return state;
}

// The same game with the cards that the player on turn cannot see dealt anew: the stock below
// its top card (or the whole stock) and the other players' hands, each hand keeping its size.
GameState WithUnseenCardsDealtAnew(const GameState& state, bool keepStockTop, uint64_t seed) {
  GameState other = state;
  const auto mover = static_cast<std::size_t>(state.playerOnTurn);
  std::vector<Card> unseen(other.cardStock.begin(), other.cardStock.end() - (keepStockTop ? 1 : 0));
  for (std::size_t p = 0; p < other.players.size(); ++p) {
    if (p != mover) unseen.insert(unseen.end(), other.players[p].cards.begin(), other.players[p].cards.end());
  }
  zolb::core::Random random(seed);
  zolb::core::CollectionsExtension::Shuffle(unseen, random);
  auto next = unseen.begin();
  for (std::size_t p = 0; p < other.players.size(); ++p) {
    if (p == mover) continue;
    for (Card& card : other.players[p].cards) card = *next++;
  }
  for (std::size_t i = 0; i + (keepStockTop ? 1 : 0) < other.cardStock.size(); ++i) other.cardStock[i] = *next++;
  other.CheckCardConsistence();
  return other;
}

class StrongFairness : public ::testing::TestWithParam<uint64_t> {
 protected:
  void TearDown() override { zolb::core::SeedSource::UseClock(); }
};

// Two games that differ only in what the player cannot see give the same turn: the same
// states as far as the player sees them when the card drawn is the same, and the same pile
// when the stock's top card differs too. (Of these games, those of seeds 10, 23, 32 and 54
// are turns that take the discard pile, the others take the stock.)
TEST_P(StrongFairness, TheTurnDependsOnlyOnWhatThePlayerSees) {
  GameState game = MidGame(GetParam(), 12 + static_cast<int32_t>(GetParam() % 17));
  ASSERT_FALSE(game.IsRoundOver());
  GameState sameTop = WithUnseenCardsDealtAnew(game, true, GetParam() + 1);
  GameState otherTop = WithUnseenCardsDealtAnew(game, false, GetParam() + 2);
  ASSERT_NE(Ids(sameTop.cardStock), Ids(game.cardStock));

  const auto chain = StrongPlayer::ComputeMoves(game).states;
  EXPECT_EQ(MoverSees(StrongPlayer::ComputeMoves(sameTop).states), MoverSees(chain));
  EXPECT_EQ(DrewFromDiscardPile(StrongPlayer::ComputeMoves(otherTop).states), DrewFromDiscardPile(chain));
}

INSTANTIATE_TEST_SUITE_P(StrongPlayer, StrongFairness, ::testing::Values(3, 10, 17, 23, 29, 32, 41, 54, 58, 76));

// ---- the chain handed to the table ----

class StrongChain : public ::testing::TestWithParam<uint64_t> {
 protected:
  void TearDown() override { zolb::core::SeedSource::UseClock(); }
};

TEST_P(StrongChain, StartsWithTheGivenStateAndEndsWithADiscardOrTheRoundWon) {
  GameState game = MidGame(GetParam(), 6 + static_cast<int32_t>(GetParam() % 23));
  const GameState before = game;
  const auto chain = StrongPlayer::ComputeMoves(game).states;
  ASSERT_GE(chain.size(), 2u);
  GameState untouched = before;
  untouched.rnd = game.rnd;
  EXPECT_EQ(SavedForm(untouched), SavedForm(game)) << "only the generator of the given state may change";
  EXPECT_EQ(SavedForm(chain.front()), SavedForm(game));

  const int32_t mover = before.playerOnTurn;
  for (std::size_t k = 1; k < chain.size(); ++k) {
    const auto& previous = chain[k - 1].players[static_cast<std::size_t>(mover)];
    const auto& now = chain[k].players[static_cast<std::size_t>(mover)];
    int32_t earned = 0;
    for (const auto& event : chain[k].earnedPoints) earned += event.points;
    EXPECT_EQ(earned, now.points - previous.points) << "step " << k << " holds the events of its own move only";
  }
  // The last state follows the discard, which passes the turn, or the player has gone out
  // by laying out the last card, which does not.
  const GameState& last = chain.back();
  const bool discarded = last.playerOnTurn != mover;
  EXPECT_TRUE(discarded || last.RoundWinnerPlayerIndex() == mover);
  if (discarded) {
    EXPECT_EQ(last.playerOnTurn, (mover + 1) % 4);
    EXPECT_FALSE(last.currentPlayerHasCardTaken);
    EXPECT_EQ(last.players[static_cast<std::size_t>(mover)].cards.size() + 1,
              chain[chain.size() - 2].players[static_cast<std::size_t>(mover)].cards.size());
    for (const CardGroup& group : last.groups) EXPECT_FALSE(group.IsGroupFull());
  }
}

INSTANTIATE_TEST_SUITE_P(StrongPlayer, StrongChain, ::testing::Values(1, 8, 22, 35, 47, 64, 81, 99, 120, 133));

// ---- positions where the better move is clear ----

std::vector<GameState> Play(TestTable& table) { return StrongPlayer::ComputeMoves(table.state).states; }

Card DrawnCard(const std::vector<GameState>& chain) { return chain.at(1).CurrentPlayer().cards.back(); }

// Four sets of three lie open on the table and the discard pile offers a four that extends a
// run by four points. The stock's top card is of no use, so a player who could see it would
// take the four; but among the cards not yet seen are the four yellow cards of each set, each
// worth a finished group, and the jokers. Once all of those are seen, the four is worth more.
TEST(StrongPlayer, ChoosesThePileByTheExpectedValueOfTheUnseenCards) {
  const auto position = [] {
    TestTable table;
    table.Group("R5 G5 B5").Group("R7 G7 B7").Group("R9 G9 B9").Group("R11 G11 B11").Group("R1 R2 R3");
    table.Hand("G12 Y2 B8").DiscardPile("Y10 R4").Stock("G1");
    return table;
  };
  TestTable unseenSets = position();
  const Card four = unseenSets.state.discardedCards.back();
  EXPECT_NE(DrawnCard(Play(unseenSets)).id, four.id);

  TestTable seenSets = position();
  seenSets.state.dispensedCards = seenSets.Cards(
      "Y5 Y5 Y5 Y5 Y7 Y7 Y7 Y7 Y9 Y9 Y9 Y9 Y11 Y11 Y11 Y11 J J J J J J J J");
  EXPECT_EQ(DrawnCard(Play(seenSets)).id, four.id);
}

// The next player holds one card. The joker fits the run on the table, so discarding it would
// let that player lay it and go out; the classic search, left with two non-jokers or fewer,
// discards its first card, the joker.
TEST(StrongPlayer, KeepsTheJokerThatWouldLetTheNextPlayerGoOut) {
  TestTable table;
  table.Group("G5 G6 G7").Hand("J R9").DiscardPile("Y2").Stock("B12");
  table.state.players[0].cards = table.Cards("Y12");
  const auto chain = Play(table);
  const GameState& last = chain.back();
  EXPECT_EQ(last.playerOnTurn, 0);
  ASSERT_FALSE(last.discardedCards.empty());
  EXPECT_FALSE(last.discardedCards.back().IsJoker()) << Text(last.players[1].cards);
  EXPECT_TRUE(std::any_of(last.players[1].cards.begin(), last.players[1].cards.end(),
                          [](const Card& card) { return card.IsJoker(); }));
}

// A kept joker is worth more than a group it fills, but going out is worth more still.
TEST(StrongPlayer, LaysOutItsJokerToGoOut) {
  TestTable table;
  table.Hand("J R5 R6").DiscardPile("Y2").Stock("B12");
  const auto chain = Play(table);
  EXPECT_EQ(chain.back().RoundWinnerPlayerIndex(), 1);
}

// With a joker and a card that fits the run, the joker is laid where the card fits and the
// card takes its place: the lay-out and the swap earn 40 points instead of the card's 5, and
// the joker comes back to the hand.
TEST(StrongPlayer, LaysAJokerWhereAHandCardTakesItsPlace) {
  TestTable table;
  table.Group("R6 R7 R8").Hand("J R5 Y1 B12").DiscardPile("G3").Stock("Y9");
  const auto chain = Play(table);
  const GameState& last = chain.back();
  ASSERT_EQ(last.groups.size(), 1u);
  EXPECT_EQ(Text(last.groups[0].cards), "R5 R6 R7 R8");
  EXPECT_GE(last.players[1].points, 40);
  const auto& hand = last.players[1].cards;
  EXPECT_TRUE(std::any_of(hand.begin(), hand.end(), [](const Card& card) { return card.IsJoker(); })) << Text(hand);
}

}  // namespace
}  // namespace rummy
