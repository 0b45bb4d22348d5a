/*
 * Computes a win share and its bounds in closed form; 5 wins of 10 give 0.5, with bounds near
 * 0.237 and 0.763.
 */
#include "app/sim/WinShare.h"

#include <algorithm>
#include <cmath>

namespace rummy::sim {

WinShare WinShareOf(int32_t wins, int32_t games) {
  WinShare result{wins, games};
  if (games <= 0) return result;
  constexpr double z = 1.959963984540054;  // the normal quantile of 97.5 %
  const double n = games;
  const double p = wins / n;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  result.share = p;
  // With no wins, centre and half are equal, so rounding alone could go below 0.
  result.low = std::max(0.0, centre - half);
  result.high = std::min(1.0, centre + half);
  return result;
}

}  // namespace rummy::sim
