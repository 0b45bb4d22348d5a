/*
 * Checks the share of games won and its 95 % interval against known bounds, and the case without
 * games.
 */
#include "app/sim/WinShare.h"

#include <gtest/gtest.h>

namespace rummy::sim {
namespace {

struct ShareCase {
  int32_t wins;
  int32_t games;
  double low;
  double high;
};

class WilsonInterval : public ::testing::TestWithParam<ShareCase> {};

// Values of the Wilson score interval at 95 %, as tables of it give them.
TEST_P(WilsonInterval, MatchesTheTabledBounds) {
  const ShareCase& c = GetParam();
  const WinShare share = WinShareOf(c.wins, c.games);
  EXPECT_DOUBLE_EQ(share.share, static_cast<double>(c.wins) / c.games);
  EXPECT_NEAR(share.low, c.low, 5e-4);
  EXPECT_NEAR(share.high, c.high, 5e-4);
}

// No wins in 10 games still leave an upper bound of 3.8415 / (10 + 3.8415) = 0.2775, with 1.96² =
// 3.8415; ten wins mirror it: 1 - 0.2775 = 0.7225.
INSTANTIATE_TEST_SUITE_P(WinShare, WilsonInterval,
                         ::testing::Values(ShareCase{50, 100, 0.4038, 0.5962}, ShareCase{0, 10, 0.0, 0.2775},
                                           ShareCase{10, 10, 0.7225, 1.0}, ShareCase{800, 2000, 0.3787, 0.4217}));

// Zero games must not lead to a division by zero.
TEST(WinShare, NoGamesGiveNoShare) {
  const WinShare share = WinShareOf(0, 0);
  EXPECT_EQ(share.share, 0);
  EXPECT_EQ(share.low, 0);
  EXPECT_EQ(share.high, 0);
}

}  // namespace
}  // namespace rummy::sim
