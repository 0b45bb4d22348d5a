/*
 * Passes each log line to one process-wide sink, or to standard error while none is installed.
 * Write and SetSink hold the same mutex, so a sink is not replaced while it runs.
 */
#include "core/Log.h"

#include <iostream>
#include <mutex>
#include <string>

namespace zolb::core {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

}  // namespace

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
  // Lines come from worker threads too (HTTP, ad events); the mutex keeps them whole.
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    // The sink runs with the mutex held, so it must not log or call SetSink itself.
    CurrentSink()(level, line);
  } else if (level != LogLevel::Debug) {
    std::cerr << "[" << LevelName(level) << "] " << line << '\n';
  }
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  std::swap(CurrentSink(), sink);
  return sink;
}

}  // namespace zolb::core
