// The shortcuts that keep the searches cheap must never change what they find: the quick fit
// test never rules out a place the rules allow, the melds that hold a card are exactly those of
// the whole list that hold it, in its order, and a copy deep in the classic search gives back
// the piles it left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestTable.h"
#include "ai/GroupFit.h"
#include "ai/Melds.h"
#include "ai/ResultNode.h"

namespace rummy {
namespace {

using core::Card;
using core::CardGroup;
using testing::TestTable;

// Every kind of card: each value of each colour and a joker.
std::vector<Card> EveryKind() {
  std::vector<Card> kinds{Card{900, 0, Card::Color::Jocker}};
  for (int32_t colour = 1; colour <= 4; ++colour) {
    for (int32_t value = 1; value <= 12; ++value) {
      kinds.push_back(Card{900 + colour * 20 + value, value, static_cast<Card::Color>(colour)});
    }
  }
  return kinds;
}

TEST(GroupFit, RulesOutOnlyWhatTheRulesRefuse) {
  for (const char* cards : {"R3 R4 R5", "J R4 R5", "R1 J", "B7 G7 Y7", "J J G9", "J J", "R12", "Y5 J Y7 Y8"}) {
    TestTable table;
    const CardGroup group{1, table.Cards(cards)};
    for (const Card& card : EveryKind()) {
      if (MayFit(group, card)) continue;
      EXPECT_EQ(group.CanAddCard(card), CardGroup::AddType::None) << cards << " + " << card.ToString();
      EXPECT_EQ(group.CanReplaceJoker(card), -1) << cards << " <- " << card.ToString();
    }
  }
}

TEST(MeldsHolding, AreTheMeldsOfTheWholeListThatHoldTheCard) {
  for (const char* hand : {"R3 R4 R5 G4 B4 Y4", "R3 J R5 R6 J G5", "B1 B2 B2 B3 Y2", "J J G9", "R7 G1 B12 Y4"}) {
    TestTable table;
    const std::vector<Card> cards = table.Cards(hand);
    const auto all = MeldsInHand(cards);
    for (const Card& card : cards) {
      std::vector<std::vector<Card>> holding;
      for (const auto& meld : all) {
        if (std::find(meld.begin(), meld.end(), card) != meld.end()) holding.push_back(meld);
      }
      const auto found = MeldsInHand(cards, &card);
      ASSERT_EQ(found.size(), holding.size()) << hand << ", holding " << card.ToString();
      for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(testing::Text(found[i]), testing::Text(holding[i])) << hand;
    }
  }
}

TEST(ResultNode, ACopyBelowTheDrawLeavesThePilesOutAndGivesThemBack) {
  TestTable table;
  table.Hand("R5 R6 R7 G2 B9").Stock("Y1 Y2 G11").DiscardPile("B3 G8");
  SearchBudget budget{SearchLimits{}};
  const auto root = AIPlayer::ResultNode::CreateRoot(table.state, budget);
  const auto drawn = root->CreateChild(core::Move::TakeStock());
  const int32_t first = drawn->state.CurrentPlayer().cards[0].id;
  const auto begun = drawn->CreateChild(core::Move::NewGroup(first));
  const auto laid = begun->CreateChild(core::Move::LayAtEnd(drawn->state.CurrentPlayer().cards[1].id, begun->state.groups.back().id));

  const core::GameState full = laid->FullState();
  EXPECT_EQ(testing::Text(full.cardStock), testing::Text(drawn->state.cardStock));
  EXPECT_EQ(testing::Text(full.discardedCards), testing::Text(drawn->state.discardedCards));
  EXPECT_EQ(testing::Text(full.groups.back().cards), "R5 R6");

  // The discard is made on the whole state: the card goes onto the discard pile.
  const auto ended = laid->CreateChild(core::Move::Discard(laid->state.CurrentPlayer().cards[0].id));
  EXPECT_EQ(testing::Text(ended->state.discardedCards), "B3 G8 R7");
  EXPECT_EQ(testing::Text(ended->state.cardStock), testing::Text(drawn->state.cardStock));
}

}  // namespace
}  // namespace rummy
