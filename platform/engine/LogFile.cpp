#include "platform/engine/LogFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "helpers/core/Log.h"
#include "platform/engine/Device.h"

namespace engine {

std::string LogFile::DefaultPath() {
  return (std::filesystem::path(Device::UserDirectory("XDG_STATE_HOME", ".local/state")) / "rummy.log").string();
}

void LogFile::Install(const std::string& path) {
  using zolb::core::Log;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  auto file = std::make_shared<std::ofstream>(path, std::ios::app);
  const bool open = file->is_open();
  Log::SetSink([file, open](zolb::core::LogLevel level, std::string_view line) {
    const std::string_view name = Log::LevelName(level);
    std::cerr << '[' << name << "] " << line << '\n';
    if (open) *file << '[' << name << "] " << line << std::endl;
  });
  if (!open) Log::Warning("Log file " + path + " cannot be opened; logging to standard error only");
}

}  // namespace engine
