/*
 * Checks the vector helpers for cloning, moving, filtering, reading the last element and
 * shuffling. The shuffle gets two kinds of check: one shows that no element is lost, the other
 * that the orders are spread evenly. Both use generators with fixed seeds, so a given generator
 * and shuffle give the same outcome on each run.
 */
#include "core/CollectionsExtension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

namespace zolb::core {
namespace {

// The count travels with the value: Clone returns one more than it had, while a plain copy leaves
// it unchanged.
struct Counted {
  int value = 0;
  int clones = 0;
  Counted Clone() const { return Counted{value, clones + 1}; }
};

TEST(CollectionsExtension, DeepCloneClonesEveryElementInOrder) {
  EXPECT_TRUE(CollectionsExtension::DeepClone(std::vector<Counted>{}).empty());
  const auto copy = CollectionsExtension::DeepClone(std::vector<Counted>{{1, 0}, {2, 0}});
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[0].value, 1);
  EXPECT_EQ(copy[1].value, 2);
  // One clone for each of the two elements gives 2; copying the vector without Clone would give 0.
  EXPECT_EQ(copy[0].clones + copy[1].clones, 2);
}

TEST(CollectionsExtension, MoveToAppendsInOrderAndEmptiesTheSource) {
  std::vector<int> from = {4, 5, 6};
  std::vector<int> to = {1, 2, 3};
  CollectionsExtension::MoveTo(from, to);
  EXPECT_TRUE(from.empty());
  EXPECT_EQ(to, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(CollectionsExtension, RemoveWhereKeepsOrderAndCounts) {
  std::vector<int> list = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(CollectionsExtension::RemoveWhere(list, [](int v) { return v % 2 == 0; }), 3);
  EXPECT_EQ(list, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(CollectionsExtension::RemoveWhere(list, [](int) { return true; }), 3);
  EXPECT_TRUE(list.empty());
}

TEST(CollectionsExtension, LastOfEnumeration) {
  EXPECT_EQ(CollectionsExtension::Last<int>(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(CollectionsExtension::Last<int>(std::vector<int>{3, 1, 2}), 2);
  const std::vector<std::any> mixed = {std::string("a"), 7};
  EXPECT_EQ(CollectionsExtension::Last<int>(mixed), 7);
  // The last element is the int 7, so asking for a string throws instead of searching back to "a".
  EXPECT_THROW(CollectionsExtension::Last<std::string>(mixed), std::bad_any_cast);
  EXPECT_EQ(CollectionsExtension::Last<std::string>(std::vector<std::any>{7, std::string("b")}), "b");
}

TEST(CollectionsExtension, ShuffleKeepsTheElements) {
  Random rnd(3);
  std::vector<int> list(50);
  std::iota(list.begin(), list.end(), 0);
  CollectionsExtension::Shuffle(list, rnd);
  EXPECT_FALSE(std::is_sorted(list.begin(), list.end()));
  std::sort(list.begin(), list.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
}

// Every one of the 24 orders of four elements must be equally likely. The swap-with-any-position
// shuffle fails this clearly (some orders come up about twice as often as others).
TEST(CollectionsExtension, ShuffleIsUnbiased) {
  Random rnd(12345);
  constexpr int kRuns = 240000;
  std::map<std::vector<int>, int> counts;
  for (int run = 0; run < kRuns; ++run) {
    std::vector<int> list = {0, 1, 2, 3};
    CollectionsExtension::Shuffle(list, rnd);
    ++counts[list];
  }
  // An order that never came up has no map entry and would be missed by the sum below, so the
  // number of orders is checked first.
  ASSERT_EQ(counts.size(), 24u);
  // 240000 / 24 = 10000 runs per order; an order seen 10100 times adds 100 * 100 / 10000 = 1 to
  // the sum.
  const double expected = kRuns / 24.0;
  double chiSquare = 0;
  for (const auto& [order, count] : counts) chiSquare += (count - expected) * (count - expected) / expected;
  // 23 degrees of freedom: the 99.9th percentile is 49.7.
  EXPECT_LT(chiSquare, 49.7);
}

}  // namespace
}  // namespace zolb::core
