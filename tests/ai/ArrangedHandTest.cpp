// The arranged hand: the melds the hand can lay first, as they would lie on the table, the
// other cards after them, and never a card lost or doubled.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestTable.h"
#include "ai/Melds.h"
#include "core/Random.h"

namespace rummy {
namespace {

using core::Card;
using testing::TestTable;

std::vector<int32_t> SortedIds(const std::vector<Card>& cards) {
  std::vector<int32_t> ids;
  for (const Card& card : cards) ids.push_back(card.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

struct ArrangeCase {
  const char* hand;
  const char* arranged;
};

class ArrangedHandCases : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangedHandCases, PutsTheMeldsFirstInTheirTableOrder) {
  TestTable table;
  const std::vector<Card> hand = table.Cards(GetParam().hand);
  const std::vector<Card> arranged = ArrangedHand(hand);
  EXPECT_EQ(testing::Text(arranged), GetParam().arranged);
  EXPECT_EQ(SortedIds(arranged), SortedIds(hand));
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ArrangedHandCases,
    ::testing::Values(ArrangeCase{"G9 R7 B2 R5 R6", "R5 R6 R7 G9 B2"},
                      // The longer run comes before the set; the set's cards are what is left.
                      ArrangeCase{"B4 R4 G4 Y1 Y2 Y3 Y4 Y5", "Y1 Y2 Y3 Y4 Y5 R4 G4 B4"},
                      ArrangeCase{"R1 B5 Y9", "R1 B5 Y9"}, ArrangeCase{"", ""}));

TEST(ArrangedHand, KeepsEveryCardOfAnyDeal) {
  zolb::core::Random random(7);
  TestTable table;
  const char* kinds[] = {"R", "G", "B", "Y"};
  for (int deal = 0; deal < 300; ++deal) {
    std::string text;
    const int count = 1 + random.Next(20);
    for (int i = 0; i < count; ++i) {
      const int kind = random.Next(13);
      text += kind == 12 ? std::string("J ") : kinds[random.Next(4)] + std::to_string(kind + 1) + " ";
    }
    const std::vector<Card> hand = table.Cards(text);
    EXPECT_EQ(SortedIds(ArrangedHand(hand)), SortedIds(hand)) << text;
  }
}

}  // namespace
}  // namespace rummy
