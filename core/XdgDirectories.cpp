/*
 * Picks a base directory from the environment, falling back from the given variable to HOME and
 * then to the current directory.
 */
#include "core/XdgDirectories.h"

#include <cstdlib>
#include <filesystem>

namespace zolb::core {

std::string XdgBaseDirectory(const char* xdgVariable, const char* belowHome) {
  if (const char* xdg = std::getenv(xdgVariable); xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return (std::filesystem::path(home) / belowHome).string();
  return ".";
}

}  // namespace zolb::core
