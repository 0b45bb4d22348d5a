// The bounds of the replay queue: one installation cannot take every place, every place
// given back is free again, and a bound of 0 is none.
#include "server/ReplayBounds.h"

#include <gtest/gtest.h>

namespace rummy::rank {
namespace {

using Taken = ReplayBounds::Taken;

TEST(ReplayBounds, OneInstallationTakesItsShareAndTheRestIsLeftToOthers) {
  ReplayBounds bounds(ReplayLimits{3, 2});
  EXPECT_EQ(bounds.Take(7), Taken::Yes);
  EXPECT_EQ(bounds.Take(7), Taken::Yes);
  EXPECT_EQ(bounds.Take(7), Taken::InstallationFull);
  EXPECT_EQ(bounds.Take(8), Taken::Yes);
  EXPECT_EQ(bounds.Take(9), Taken::ServerFull);
  EXPECT_EQ(bounds.Queued(), 3) << "a refusal takes no place";
  bounds.Give(7);
  EXPECT_EQ(bounds.Take(9), Taken::Yes) << "a place given back is free for anyone";
  EXPECT_EQ(bounds.Take(7), Taken::ServerFull);
  bounds.Give(8);
  bounds.Give(9);
  EXPECT_EQ(bounds.Take(7), Taken::Yes);
  EXPECT_EQ(bounds.Take(7), Taken::InstallationFull);
}

TEST(ReplayBounds, ABoundOfZeroIsNone) {
  ReplayBounds unbounded(ReplayLimits{0, 0});
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(unbounded.Take(7), Taken::Yes);
  EXPECT_EQ(unbounded.Queued(), 1000);
}

}  // namespace
}  // namespace rummy::rank
