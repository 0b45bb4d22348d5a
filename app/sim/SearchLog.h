// Quiets the computer players' searches while it lives: they log a line for every turn, which
// a run of many games does not want to see; warnings and errors still go to the previous sink.
#pragma once

#include <cstdio>
#include <string_view>

#include "core/Log.h"

namespace rummy::sim {

class SearchLog {
 public:
  SearchLog() {
    _previous = zolb::core::Log::SetSink([this](zolb::core::LogLevel level, std::string_view line) {
      if (level >= zolb::core::LogLevel::Warning) Forward(level, line);
    });
  }
  ~SearchLog() { zolb::core::Log::SetSink(_previous); }
  SearchLog(const SearchLog&) = delete;
  SearchLog& operator=(const SearchLog&) = delete;

 private:
  void Forward(zolb::core::LogLevel level, std::string_view line) {
    if (_previous) {
      _previous(level, line);
    } else {
      std::fprintf(stderr, "[%s] %.*s\n", zolb::core::Log::LevelName(level).data(), static_cast<int>(line.size()), line.data());
    }
  }
  zolb::core::Log::Sink _previous;
};

}  // namespace rummy::sim
