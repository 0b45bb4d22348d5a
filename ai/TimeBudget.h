// The time budget of one computer turn. The clock is injectable so that tests can make a
// search run out of time without waiting for it.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace rummy {

class TimeBudget {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Clock = std::function<TimePoint()>;

  static TimePoint SteadyNow() { return std::chrono::steady_clock::now(); }

  TimeBudget(Clock clock, std::chrono::nanoseconds limit)
      : _clock(std::move(clock)), _limit(limit), _start(_clock()) {}

  std::chrono::nanoseconds Elapsed() const { return _clock() - _start; }
  bool IsExceeded() const { return Elapsed() > _limit; }

  // True the first time it is called: the abort is reported once per turn, although both
  // lines of play test the same budget.
  bool MarkAborted() { return !std::exchange(_aborted, true); }

 private:
  Clock _clock;
  std::chrono::nanoseconds _limit;
  TimePoint _start;
  bool _aborted = false;
};

}  // namespace rummy
