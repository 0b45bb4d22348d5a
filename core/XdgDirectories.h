// Where a program keeps its files in the user's home, by the XDG base directory rules.
#pragma once

#include <string>

namespace zolb::core {

// The base directory named by the environment variable `xdgVariable` (XDG_DATA_HOME,
// XDG_STATE_HOME, ...), or $HOME/`belowHome` when the variable is unset, empty or relative
// (a relative value is to be ignored), or "." without a home.
std::string XdgBaseDirectory(const char* xdgVariable, const char* belowHome);

}  // namespace zolb::core
