// The engine's log sink: every line of the debug log goes to standard error and to the log
// file under the user's state directory (XDG).
#pragma once

#include <string>

namespace engine {

struct LogFile {
  static std::string DefaultPath();
  // Installs the sink; lines go to standard error alone when the file cannot be opened.
  static void Install(const std::string& path = DefaultPath());
};

}  // namespace engine
