// The share of games won, with its 95 % confidence interval (the Wilson score interval, which
// stays inside 0 to 1 and holds for shares near 0 or 1 and for few games).
#pragma once

#include <cstdint>

namespace rummy::sim {

struct WinShare {
  int32_t wins = 0;
  int32_t games = 0;
  double share = 0;
  double low = 0;
  double high = 0;
};

// All zero for no games.
WinShare WinShareOf(int32_t wins, int32_t games);

}  // namespace rummy::sim
