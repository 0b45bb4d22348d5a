// The debug log: information, warning and exception lines. Every library writes through it;
// the engine installs a sink that also writes the log file, tests install one that captures.
#pragma once

#include <functional>
#include <string_view>

namespace zolb::core {

// Debug lines are for the log file alone: chatter that helps in a search, not in a terminal.
enum class LogLevel { Debug, Info, Warning, Exception };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Exception(std::string_view line) { Write(LogLevel::Exception, line); }
  static void Write(LogLevel level, std::string_view line);

  // Replaces the sink and returns the previous one; an empty sink restores the default,
  // which writes to standard error. Safe to call while other threads log.
  static Sink SetSink(Sink sink);

  static std::string_view LevelName(LogLevel level);
};

}  // namespace zolb::core
