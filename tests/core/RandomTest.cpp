/*
 * Checks that the generator repeats itself from a seed or a saved state, that its results stay in
 * range, and that default-made generators take their seeds from SeedSource.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace zolb::core {
namespace {

TEST(Random, SameSeedSameSequenceAndRestoredStateContinues) {
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextUInt64(), b.NextUInt64());

  Random restored(1);
  // The state is taken after ten draws, so both go on from the eleventh and the seed 1 no longer
  // matters.
  restored.SetState(a.GetState());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(restored.Next(1000), a.Next(1000));
  EXPECT_THROW(restored.SetState(Random::State{}), std::invalid_argument);
}

TEST(Random, RangesHold) {
  Random rnd(99);
  std::set<int32_t> seen;
  for (int i = 0; i < 10000; ++i) {
    const int32_t small = rnd.Next(6);
    ASSERT_GE(small, 0);
    ASSERT_LT(small, 6);
    seen.insert(small);
    ASSERT_GE(rnd.Next(), 0);
    const double d = rnd.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(rnd.Next(1), 0);
  // A bound of zero or less gives 0 instead of an error.
  EXPECT_EQ(rnd.Next(0), 0);
  EXPECT_EQ(rnd.Next(-5), 0);
}

TEST(SeedSource, FixedSeedsRepeatAndClockSeedsDiffer) {
  SeedSource::Fix(5);
  const uint64_t first = Random().NextUInt64();
  const uint64_t second = Random().NextUInt64();
  // Fixing the same seed again restarts the series: the next two generators repeat the first two.
  SeedSource::Fix(5);
  EXPECT_EQ(Random().NextUInt64(), first);
  EXPECT_EQ(Random().NextUInt64(), second);
  EXPECT_NE(first, second);

  SeedSource::UseClock();
  // Made in the same instant, they still differ thanks to the counter.
  EXPECT_NE(Random().NextUInt64(), Random().NextUInt64());
}

}  // namespace
}  // namespace zolb::core
