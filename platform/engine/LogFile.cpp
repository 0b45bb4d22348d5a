#include "platform/engine/LogFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "core/Log.h"
#include "platform/engine/Device.h"

namespace engine {

std::string LogFile::DefaultPath() {
  return (std::filesystem::path(Device::UserDirectory("XDG_STATE_HOME", ".local/state")) / "rummy.log").string();
}

namespace {

struct OpenFile {
  std::mutex mutex;  // lines come from worker threads too
  std::ofstream stream;
};

std::shared_ptr<OpenFile>& Installed() {
  static std::shared_ptr<OpenFile> file;
  return file;
}

}  // namespace

void LogFile::Install(const std::string& path) {
  using zolb::core::Log;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  auto file = std::make_shared<OpenFile>();
  file->stream.open(path, std::ios::app);
  const bool open = file->stream.is_open();
  Installed() = open ? file : nullptr;
  Log::SetSink([](zolb::core::LogLevel level, std::string_view line) {
    std::cerr << '[' << Log::LevelName(level) << "] " << line << '\n';
    WriteToFile(level, line);
  });
  if (!open) Log::Warning("Log file " + path + " cannot be opened; logging to standard error only");
}

void LogFile::WriteToFile(zolb::core::LogLevel level, std::string_view line) {
  const auto file = Installed();
  if (!file) return;
  std::lock_guard lock(file->mutex);
  // Flushed line by line, so that a crash keeps everything up to its last line.
  file->stream << '[' << zolb::core::Log::LevelName(level) << "] " << line << std::endl;
}

}  // namespace engine
