// The engine's log sink: every line of the debug log goes to standard error and to the log
// file under the user's state directory (XDG).
#pragma once

#include <string>
#include <string_view>

#include "core/Log.h"

namespace engine {

struct LogFile {
  static std::string DefaultPath();
  // Installs the sink; lines go to standard error alone when the file cannot be opened.
  static void Install(const std::string& path = DefaultPath());
  // Writes a line to the installed file alone (a sink that keeps standard error quiet still
  // keeps the file whole); nothing before Install or without a file.
  static void WriteToFile(zolb::core::LogLevel level, std::string_view line);
};

}  // namespace engine
