// Watches the debug log during an autoplay run. Exception lines are failures of the product
// (the engine logs every error of a tap handler, an animation callback or a timed sequence
// so), so they are counted; the latest lines are kept for the report of a failed run.
// Information lines, one or more per move, stay out of the terminal; warnings and exceptions
// go on to the sink that was installed before.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/Log.h"

namespace rummy::autoplay {

class LogWatch {
 public:
  static constexpr std::size_t KEPT_LINES = 40;

  LogWatch();
  ~LogWatch();
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  int exceptions() const;
  // The text of the first exception line, empty while there is none.
  std::string firstException() const;
  // The latest lines, oldest first, each with its level.
  std::vector<std::string> recentLines() const;

 private:
  void Write(zolb::core::LogLevel level, std::string_view line);

  mutable std::mutex _mutex;  // the ad network logs from a thread of its own
  int _exceptions = 0;
  std::string _firstException;
  std::deque<std::string> _recent;
  zolb::core::Log::Sink _previous;
};

}  // namespace rummy::autoplay
