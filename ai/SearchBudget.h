// The bound of one computer turn's search. The search is bounded by its work, counted in the
// states it copies, so that one position gives one turn on any machine. A clock guard stays
// behind it only as a safety net for a machine that cannot do that work in reasonable time;
// it logs when it fires. The clock is injectable so that tests can make the guard fire
// without waiting for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Log.h"

namespace rummy {

struct SearchLimits {
  using TimePoint = std::chrono::steady_clock::time_point;
  using Clock = std::function<TimePoint()>;

  static TimePoint SteadyNow() { return std::chrono::steady_clock::now(); }

  // Far above the most any turn of 1,000 four-player games copied (see README), so that the
  // bound shapes no ordinary turn; it only keeps a pathological position from running away.
  static constexpr int64_t MAX_AI_ROUND_COPIES = 200'000;
  // The clock guard: two seconds of the clock, measured from the start of the search.
  static constexpr std::chrono::seconds MAX_AI_ROUND_TIME{2};

  int64_t maxCopies = MAX_AI_ROUND_COPIES;
  Clock clock = SteadyNow;
  std::chrono::nanoseconds clockGuard = MAX_AI_ROUND_TIME;
};

// What one search did: the states it copied and which bound, if any, ended it.
struct SearchWork {
  int64_t copies = 0;
  bool workBoundReached = false;
  bool clockGuardFired = false;
};

class SearchBudget {
 public:
  // Logged once by a turn that reached its work bound, and once by a turn whose clock guard fired.
  static constexpr std::string_view WORK_ABORT_LOG_LINE = "Aborting AI round because of too much work";
  static constexpr std::string_view CLOCK_ABORT_LOG_LINE = "Aborting AI round because of too long time";

  explicit SearchBudget(const SearchLimits& limits)
      : _maxCopies(limits.maxCopies), _clock(limits.clock), _clockGuard(limits.clockGuard), _start(_clock()) {}

  void CountCopy() { ++_work.copies; }

  // True when the search must stop: past its work, or past the clock guard. Each bound is
  // reported once per turn, although both lines of play test the same budget.
  bool IsExhausted() {
    if (_work.copies > _maxCopies) {
      if (!_work.workBoundReached) zolb::core::Log::Info(WORK_ABORT_LOG_LINE);
      _work.workBoundReached = true;
      return true;
    }
    if (_clock() - _start > _clockGuard) {
      if (!_work.clockGuardFired) zolb::core::Log::Info(CLOCK_ABORT_LOG_LINE);
      _work.clockGuardFired = true;
      return true;
    }
    return false;
  }

  const SearchWork& Work() const { return _work; }

 private:
  int64_t _maxCopies;
  SearchLimits::Clock _clock;
  std::chrono::nanoseconds _clockGuard;
  SearchLimits::TimePoint _start;
  SearchWork _work;
};

}  // namespace rummy
