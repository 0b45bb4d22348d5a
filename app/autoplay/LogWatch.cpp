/*
 * Stands in as the log sink for as long as the object lives, keeping a mutex-guarded tally and
 * tail of the lines while it passes each one on by level: up to Info to the log file alone, above
 * that to the sink it replaced, or to stderr if there was none.
 */
#include "app/autoplay/LogWatch.h"

#include <cstdio>

#include "platform/engine/LogFile.h"

namespace rummy::autoplay {

using zolb::core::Log;
using zolb::core::LogLevel;

LogWatch::LogWatch() {
  _previous = Log::SetSink([this](LogLevel level, std::string_view line) { Write(level, line); });
}

// The installed sink captures this object, so the former one must be back before the members are
// destroyed.
LogWatch::~LogWatch() { Log::SetSink(_previous); }

void LogWatch::Write(LogLevel level, std::string_view line) {
  {
    // The lock ends before the line is passed on, so a sink that logs in turn can enter here again
    // without a deadlock.
    std::lock_guard lock(_mutex);
    // The count goes up only for exceptions, because && skips the increment for other levels.
    if (level == LogLevel::Exception && _exceptions++ == 0) _firstException = std::string(line);
    _recent.push_back("[" + std::string(Log::LevelName(level)) + "] " + std::string(line));
    if (_recent.size() > KEPT_LINES) _recent.pop_front();
  }
  if (level <= LogLevel::Info) {
    // Kept out of the run's output, but the log file keeps it.
    engine::LogFile::WriteToFile(level, line);
    return;
  }
  if (_previous) {
    _previous(level, line);
  } else {
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level).data(), static_cast<int>(line.size()), line.data());
  }
}

int LogWatch::exceptions() const {
  std::lock_guard lock(_mutex);
  return _exceptions;
}

std::string LogWatch::firstException() const {
  std::lock_guard lock(_mutex);
  return _firstException;
}

std::vector<std::string> LogWatch::recentLines() const {
  std::lock_guard lock(_mutex);
  return {_recent.begin(), _recent.end()};
}

}  // namespace rummy::autoplay
