/*
 * Builds new, later-round and demonstration games and checks how many cards lie where, which ids
 * they carry and who begins. The fixture fixes the seed before a test and returns to the clock
 * afterwards, so the deals repeat from run to run. The card checks count over the whole state, so
 * a card lost or doubled between hands, stock and discard pile shows up even when the single lists
 * look right. The sorting and stock tests need no deal and use hand-written cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "CardNotation.h"
#include "StateChecks.h"
#include "rules/GameState.h"

namespace rummy::core {
namespace {

using testing::Cards;
using testing::Notation;

class GameSetup : public ::testing::Test {
 protected:
  void SetUp() override { zolb::core::SeedSource::Fix(2024); }
  void TearDown() override { zolb::core::SeedSource::UseClock(); }
};

TEST_F(GameSetup, NewGameForFourPlayers) {
  GameState state = GameState::NewGameState(4);
  ASSERT_EQ(state.players.size(), 4u);
  for (const Player& player : state.players) {
    EXPECT_EQ(player.cards.size(), 12u);
    EXPECT_TRUE(std::is_sorted(player.cards.begin(), player.cards.end(),
                               [](const Card& a, const Card& b) { return a.value < b.value; }));
    EXPECT_EQ(player.points, 0);
    EXPECT_TRUE(player.roundPoints.empty());
  }
  EXPECT_EQ(state.discardedCards.size(), 1u);
  // Four hands of 12 take 48 cards and the discard pile takes one, which leaves 200 - 48 - 1 = 151
  // for the stock.
  EXPECT_EQ(state.cardStock.size(), 151u);
  EXPECT_TRUE(state.groups.empty());
  EXPECT_TRUE(state.dispensedCards.empty());
  EXPECT_EQ(state.playerOnTurn, 0);
  EXPECT_EQ(state.roundBeginner, 0);
  // The 200 cards use the ids 300 to 499, so the counter must stand at 500 or a later id would
  // repeat a card's id.
  EXPECT_EQ(state._sequence, 500);
  EXPECT_FALSE(state.currentPlayerHasCardTaken);

  std::map<std::pair<int32_t, Card::Color>, int> kinds;
  // The extremes start at the opposite ends of the range, so the first card replaces both.
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (const Card& card : testing::AllCards(state)) {
    ++kinds[{card.value, card.color}];
    lowest = std::min(lowest, card.id);
    highest = std::max(highest, card.id);
  }
  EXPECT_TRUE(testing::EveryCardOnce(state, 200));
  EXPECT_EQ(lowest, 300);
  EXPECT_EQ(highest, 499);
  // Twelve values in four colors give 48 kinds, and the joker is one more. In cards that is 48 * 4
  // + 8 = 200.
  EXPECT_EQ(kinds.size(), 49u);
  for (const auto& [kind, count] : kinds) {
    EXPECT_EQ(count, kind.first == 0 ? 8 : 4) << kind.first << " " << static_cast<int>(kind.second);
    if (kind.first == 0) {
      EXPECT_EQ(kind.second, Card::Color::Jocker);
    }
  }
}

TEST_F(GameSetup, NewGameForTwoPlayersAndTheIdsThatFollow) {
  GameState state = GameState::NewGameState(2);
  // Two hands of 12 and one discarded card leave 200 - 24 - 1 = 175.
  EXPECT_EQ(state.cardStock.size(), 175u);
  EXPECT_EQ(state.NextId(), 500);
  EXPECT_EQ(state.NextId(), 501);
}

TEST_F(GameSetup, RoundBeginnersRotate) {
  struct Case {
    int32_t players;
    std::vector<int32_t> beginners;
  };
  const Case cases[] = {{2, {0, 1, 0, 1, 0}}, {4, {0, 1, 2, 3, 0}}, {3, {0, 1, 2, 0, 1}}};
  for (const Case& c : cases) {
    GameState state = GameState::NewGameState(c.players);
    // There are more rounds than players in each case, so the beginner has to wrap around: with
    // three players the fourth round starts at player 0 again.
    for (std::size_t round = 0; round < c.beginners.size(); ++round) {
      EXPECT_EQ(state.playerOnTurn, c.beginners[round]) << c.players << " players, round " << round + 1;
      // Every round starts from a clean table with all cards in hands, stock and discard pile.
      EXPECT_EQ(state.discardedCards.size(), 1u);
      EXPECT_TRUE(state.dispensedCards.empty());
      EXPECT_TRUE(state.groups.empty());
      // The round's winner goes out; the cards it held must come back at the next deal.
      const std::vector<Card> held = state.CurrentPlayer().cards;
      // An empty hand with no group on the table makes this player the winner, which
      // FinalizeGameRound needs before it deals again.
      state.CurrentPlayer().cards.clear();
      // The copied hand goes back into the stock. Without this the next deal would work with 188
      // cards and the count of 200 below would fail.
      state.cardStock.insert(state.cardStock.end(), held.begin(), held.end());
      state.FinalizeGameRound();
      EXPECT_TRUE(testing::EveryCardOnce(state, 200));
    }
  }
}

TEST_F(GameSetup, RemoveLastCardFromEmptyStock) {
  GameState state;
  EXPECT_EQ(state.RemoveLastCardFromStock(), std::nullopt);
  EXPECT_TRUE(state.cardStock.empty());
  state.cardStock = Cards("R1 R2");
  // The card comes from the back of the list, so "R1 R2" gives R2.
  EXPECT_EQ(state.RemoveLastCardFromStock()->value, 2);
}

TEST_F(GameSetup, HandSorts) {
  auto cards = Cards("Y3 R5 J B1 R2 G5 J Y1");
  // Jokers have the value 0, so ascending order puts them in front.
  GameState::OrderCardsAskending(cards);
  for (std::size_t i = 1; i < cards.size(); ++i) EXPECT_LE(cards[i - 1].value, cards[i].value);
  EXPECT_TRUE(cards[0].IsJoker() && cards[1].IsJoker());

  // The colors follow as red, green, blue, yellow behind the jokers. The cards arrive already
  // sorted by value, and that order must survive inside a color, as in R2 R5.
  GameState::GroupCardsByColor(cards);
  EXPECT_EQ(Notation(cards), "J J R2 R5 G5 B1 Y1 Y3");
}

TEST_F(GameSetup, DemonstrationGame) {
  GameState state = GameState::NewTestGameState();
  const Player& local = state.players[0];
  EXPECT_EQ(local.cards.size(), 16u);
  EXPECT_EQ(Notation(local.cards), "B1 B2 B3 B4 B5 B6 B7 B8 B9 B10 B11 B12 R1 G1 B1 Y1");
  EXPECT_EQ(local.points, 234);
  EXPECT_EQ(state.earnedPoints.size(), 36u);
  EXPECT_TRUE(state.currentPlayerHasCardTaken);
  ASSERT_EQ(state.groups.size(), 9u);
  // Nine groups hold B1 nine times, while a dealt game has four of each kind, so this game is not
  // built from a normal deal.
  for (const CardGroup& group : state.groups) EXPECT_EQ(Notation(group.cards), "B1 B2 B3");
  for (const Player& player : state.players) {
    ASSERT_EQ(player.roundPoints.size(), 5u);
    for (int32_t points : player.roundPoints) {
      EXPECT_GE(points, 0);
      EXPECT_LT(points, 100);
    }
  }
  // Five round scores per player are what closes the game.
  EXPECT_TRUE(state.IsGameClosed());
  EXPECT_TRUE(testing::EveryCardOnce(state, 200));
}

}  // namespace
}  // namespace rummy::core
