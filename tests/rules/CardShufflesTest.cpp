// The shuffles of the game's cards can be recorded and played again.
#include "rules/CardShuffles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/GameState.h"

namespace rummy::core {
namespace {

std::vector<int32_t> Ids(const std::vector<Card>& cards) {
  std::vector<int32_t> ids;
  for (const Card& card : cards) ids.push_back(card.id);
  return ids;
}

// A new game dealt again from the orders its shuffles gave is the same deal, card for card,
// whatever the random generators would have given the second time.
TEST(CardShuffles, ANewGameDealtFromItsRecordedShufflesIsTheSameDeal) {
  ShuffleRecorder recorder;
  const GameState dealt = GameState::NewGameState(3);
  ASSERT_EQ(recorder.orders.size(), 2u) << "the new stock and the deal";

  RecordedShuffles recorded(recorder.orders);
  const GameState again = GameState::NewGameState(3);
  EXPECT_EQ(recorded.left(), 0u);
  EXPECT_EQ(Ids(again.cardStock), Ids(dealt.cardStock));
  EXPECT_EQ(Ids(again.discardedCards), Ids(dealt.discardedCards));
  for (std::size_t seat = 0; seat < dealt.players.size(); ++seat)
    EXPECT_EQ(Ids(again.players[seat].cards), Ids(dealt.players[seat].cards));
}

TEST(CardShuffles, AnOrderThatDoesNotHoldThePilesCardsFails) {
  std::vector<Card> pile{{300, 1, Card::Color::Red}, {301, 2, Card::Color::Red}, {302, 3, Card::Color::Red}};
  const std::vector<Card> before = pile;
  for (const CardOrder& wrong : {CardOrder{302, 300}, CardOrder{302, 300, 300}, CardOrder{302, 300, 999}}) {
    RecordedShuffles recorded({wrong});
    EXPECT_THROW(ShuffleCards(pile), std::runtime_error);
  }
  RecordedShuffles none({});
  EXPECT_THROW(ShuffleCards(pile), std::runtime_error) << "no order left";
  EXPECT_EQ(Ids(pile), Ids(before));
}

// A refill of the empty stock is a shuffle like the deal; FreeShuffles lets one be random again
// inside a replay, and the innermost scope decides.
TEST(CardShuffles, RecordedOrdersReachTheRefillOfTheStockAndScopesNest) {
  {
    std::vector<Card> pile{{300, 1, Card::Color::Red}, {301, 2, Card::Color::Red}, {302, 3, Card::Color::Red}};
    RecordedShuffles outer({CardOrder{301, 302, 300}});
    {
      FreeShuffles random;
      ShuffleRecorder seen;
      ShuffleCards(pile);
      EXPECT_EQ(seen.orders.size(), 1u);
    }
    EXPECT_EQ(outer.left(), 1u);
    ShuffleCards(pile);
    EXPECT_EQ(Ids(pile), (std::vector<int32_t>{301, 302, 300}));
  }

  GameState state = GameState::NewGameState(2);
  state.discardedCards.insert(state.discardedCards.end(), state.cardStock.begin(), state.cardStock.end());
  state.cardStock.clear();
  CardOrder refill;
  for (std::size_t i = 0; i + 2 < state.discardedCards.size(); ++i) refill.push_back(state.discardedCards[i].id);
  std::reverse(refill.begin(), refill.end());
  RecordedShuffles recorded({refill});
  const Card drawn = state.TakeFromStock();
  EXPECT_EQ(drawn.id, refill.back());
  EXPECT_EQ(recorded.left(), 0u);
}

}  // namespace
}  // namespace rummy::core

namespace rummy::core {
namespace {

// Under a server's deal each shuffle's order follows from the deal, the shuffle's number and the
// pile's cards alone: not from the order the cards came in, nor from any clock. A recorded
// order still wins, and a resumed game goes on with the number it had reached.
TEST(CardShuffles, SeededShufflesGiveTheOrdersOfTheirDeal) {
  const std::vector<Card> cards{{300, 1, Card::Color::Red}, {301, 2, Card::Color::Red}, {302, 3, Card::Color::Blue},
                                {303, 4, Card::Color::Blue}, {304, 5, Card::Color::Yellow}, {305, 6, Card::Color::Yellow}};
  std::vector<Card> reversed(cards.rbegin(), cards.rend());
  const CardOrder ids = Ids(cards);
  std::vector<Card> first = cards, second = reversed, resumed = cards;
  {
    SeededShuffles seeded(77);
    ShuffleCards(first);
    ShuffleCards(second);
    EXPECT_EQ(seeded.made(), 2u);
    {
      RecordedShuffles recorded({{305, 304, 303, 302, 301, 300}});
      std::vector<Card> ordered = cards;
      ShuffleCards(ordered);
      EXPECT_EQ(Ids(ordered), (CardOrder{305, 304, 303, 302, 301, 300}));
    }
    EXPECT_EQ(seeded.made(), 2u) << "a recorded order is not the deal's";
  }
  EXPECT_EQ(Ids(first), SeededOrder(77, 0, ids));
  EXPECT_EQ(Ids(second), SeededOrder(77, 1, Ids(reversed)));
  EXPECT_NE(SeededOrder(77, 0, ids), SeededOrder(77, 1, ids));
  EXPECT_NE(SeededOrder(77, 0, ids), SeededOrder(78, 0, ids));
  {
    SeededShuffles again(77, 1);
    ShuffleCards(resumed);
  }
  EXPECT_EQ(Ids(resumed), Ids(second));
}

}  // namespace
}  // namespace rummy::core
