// Collects the debug log's lines while it lives, for tests that check what was logged.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"

namespace zolb::core {

class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
      std::lock_guard lock(_mutex);
      _lines.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { Log::SetSink(std::move(_previous)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
  }
  // How many lines start with `prefix`.
  int Count(std::string_view prefix) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& line) {
      return line.text.starts_with(prefix);
    }));
  }

 private:
  mutable std::mutex _mutex;
  std::vector<Line> _lines;
  Log::Sink _previous;
};

}  // namespace zolb::core
