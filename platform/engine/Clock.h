// The frame clock: seconds since the application started, sampled once per frame. Fixed-step
// clocks make every timing reproducible (tests, --unpaced runs); the real clock follows the
// wall clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Two frame times closer than this count as equal: fixed steps such as 1/60 s do not add up
// exactly in binary floating point.
inline constexpr double kTimeEpsilon = 1e-6;

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The time of frame `frameIndex` (0 for the first frame).
  virtual double Sample(int64_t frameIndex) = 0;
};

class FixedStepClock : public FrameClock {
 public:
  explicit FixedStepClock(double stepSeconds = 1.0 / 60.0) : step_(stepSeconds) {}
  // Frame n is at n steps; multiplying instead of adding keeps long runs free of drift.
  double Sample(int64_t frameIndex) override { return static_cast<double>(frameIndex) * step_; }
  double step() const { return step_; }

 private:
  double step_;
};

class RealClock : public FrameClock {
 public:
  double Sample(int64_t) override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
