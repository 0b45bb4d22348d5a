// Comparisons of floats with a margin, and compare-and-set.
#pragma once

#include <cmath>

namespace FloatExtensions {

inline bool Approx(float a, float b, float margin) { return std::abs(a - b) <= margin; }
inline bool EqualsWithPrecision(float a, float b, float precision) { return std::abs(a - b) < precision; }
// True when `old` already equals `value` (nothing changes); otherwise stores it and answers false.
inline bool CompareAndSet(float value, float& old) {
  if (old == value) return true;
  old = value;
  return false;
}

}  // namespace FloatExtensions
