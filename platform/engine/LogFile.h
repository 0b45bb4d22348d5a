// The engine's log sink: every line of the debug log goes to standard error (debug lines
// excepted) and to the log file under the user's state directory (XDG). Each run starts the
// file with a line naming the version, the date and the time; every line carries its time; the
// file is rotated when it reaches `kRotateBytes`, the last `kKeptFiles` rotated files kept
// beside it (rummy.log.1 the newest), so that it cannot grow for ever. In the browser every line goes to its console instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Log.h"

namespace engine {

struct LogFile {
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
  static constexpr int kKeptFiles = 3;

  static std::string DefaultPath();
  // Autoplay runs log apart from the player's games, in a folder of their own.
  static std::string AutoplayPath();
  // Installs the sink; lines go to standard error alone when the file cannot be opened.
  static void Install(const std::string& path = DefaultPath());
  // Writes a line to the installed file alone (a sink that keeps standard error quiet still
  // keeps the file whole); nothing before Install or without a file.
  static void WriteToFile(zolb::core::LogLevel level, std::string_view line);
};

}  // namespace engine
