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
