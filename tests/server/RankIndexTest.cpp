/*
 * Checks the rank index against a plain count of the same points. Both are given the same changes
 * and then asked the same questions: how many points lie above a value, and which is the next one
 * up. The random test compares them after every step, the build test after one bulk load, and
 * Valid() checks the index's own structure once the changes are done.
 */
#include "server/RankIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace rummy::rank {
namespace {

// The same questions answered by counting over a plain multiset.
struct Model {
  // Holds no zero counts, so each key is a value present and the map's size is the number of
  // distinct values.
  std::map<int32_t, int64_t> counts;
  int64_t size = 0;
  void Add(int32_t p) { ++counts[p], ++size; }
  void Remove(int32_t p) {
    // The value must be present; otherwise the lookup would create it and leave it at -1.
    if (--counts[p] == 0) counts.erase(p);
    --size;
  }
  int64_t Above(int32_t p) const {
    int64_t n = 0;
    for (auto it = counts.upper_bound(p); it != counts.end(); ++it) n += it->second;
    return n;
  }
  int32_t Next(int32_t p) const {
    auto it = counts.upper_bound(p);
    // With nothing above, p itself is the answer, as the index gives for an empty set.
    return it == counts.end() ? p : it->first;
  }
};

TEST(RankIndex, EmptyAndSingle) {
  RankIndex index;
  EXPECT_EQ(index.Size(), 0);
  EXPECT_EQ(index.CountAbove(5), 0);
  EXPECT_EQ(index.NextAbove(5), 5);
  index.Add(2147483647);
  EXPECT_EQ(index.CountAbove(0), 1);
  EXPECT_EQ(index.NextAbove(0), 2147483647);
  EXPECT_EQ(index.CountAbove(2147483647), 0);
  index.Remove(2147483647);
  EXPECT_EQ(index.Size(), 0);
  EXPECT_TRUE(index.Valid());
}

TEST(RankIndex, AgreesWithCountingUnderRandomChanges) {
  for (int32_t range : {10, 1000, 2147483647}) {
    // Seeded from the range, so a failure repeats on the next run.
    std::mt19937 random(static_cast<uint32_t>(range));
    std::uniform_int_distribution<int32_t> value(0, range);
    RankIndex index;
    Model model;
    std::vector<int32_t> present;
    for (int step = 0; step < 20000; ++step) {
      // Two steps in three add, so the set grows to several thousand values while removals stay
      // frequent.
      if (present.empty() || random() % 3 != 0) {
        const int32_t p = value(random);
        index.Add(p), model.Add(p), present.push_back(p);
      } else {
        const size_t i = random() % present.size();
        index.Remove(present[i]), model.Remove(present[i]);
        // The order of present does not matter, so the last value fills the gap.
        present[i] = present.back();
        present.pop_back();
      }
      const int32_t q = value(random);
      ASSERT_EQ(index.CountAbove(q), model.Above(q));
      ASSERT_EQ(index.NextAbove(q), model.Next(q));
      ASSERT_EQ(index.Size(), model.size);
    }
    EXPECT_TRUE(index.Valid());
    EXPECT_EQ(index.DistinctValues(), static_cast<int64_t>(model.counts.size()));
  }
}

TEST(RankIndex, BuildEqualsAddingOneByOne) {
  std::mt19937 random(7);
  std::vector<int32_t> points(50000);
  // 50000 points over 20000 values guarantee many duplicates.
  for (int32_t& p : points) p = static_cast<int32_t>(random() % 20000);
  RankIndex built;
  built.Build(points);
  ASSERT_TRUE(built.Valid());
  Model model;
  for (int32_t p : points) model.Add(p);
  // Starts at -1, below every point, where the count above must be all 50000.
  for (int32_t q = -1; q <= 20001; q += 7) {
    ASSERT_EQ(built.CountAbove(q), model.Above(q));
    ASSERT_EQ(built.NextAbove(q), model.Next(q));
  }
  built.Add(5), built.Remove(points[0]);
  EXPECT_TRUE(built.Valid());
  EXPECT_EQ(built.Size(), 50000);
}

}  // namespace
}  // namespace rummy::rank
