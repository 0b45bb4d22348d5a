/*
 * Writes time-stamped log lines to a file and rotates it by size. Install opens the file, stores
 * it in a shared slot and sets a sink that passes each line to WriteToFile, which fetches the file
 * from that slot. The file object guards its stream and its size count with one mutex, as the sink
 * may run on several threads.
 */
#include "platform/engine/LogFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "core/Log.h"
#include "platform/engine/Device.h"

namespace engine {

namespace fs = std::filesystem;

std::string LogFile::DefaultPath() {
  return (fs::path(Device::UserDirectory("XDG_STATE_HOME", ".local/state")) / "rummy.log").string();
}

std::string LogFile::AutoplayPath() {
  return (fs::path(Device::UserDirectory("XDG_STATE_HOME", ".local/state")) / "autoplay" / "rummy.log").string();
}

namespace {

// Local time with milliseconds: "2026-12-25 14:03:07.123".
std::string Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same clock reading as the seconds, so the two parts agree: 7123 ms since the
  // epoch gives 123.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // Fills a caller's own struct, where localtime would share one buffer between threads.
  localtime_r(&seconds, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  char withMillis[40];
  std::snprintf(withMillis, sizeof withMillis, "%.*s.%03d", static_cast<int>(length), text, static_cast<int>(millis));
  return withMillis;
}

class OpenFile {
 public:
  explicit OpenFile(std::string path) : _path(std::move(path)) {
    std::error_code ec;
    fs::create_directories(fs::path(_path).parent_path(), ec);
    const auto size = fs::file_size(_path, ec);
    // A file that does not exist yet makes file_size report an error, and counts as empty.
    _size = ec ? 0 : size;
    if (_size >= LogFile::kRotateBytes) Rotate();
    Open();
  }

  bool open() const { return _stream.is_open(); }

  void Write(std::string_view text) {
    std::lock_guard lock(_mutex);  // lines come from worker threads too
    if (!_stream.is_open()) return;
    // Flushed line by line, so that a crash keeps everything up to its last line.
    _stream << text << std::endl;
    _size += text.size() + 1;
    // The line that crosses the limit stays whole in the old file: at 1048570 bytes, a line of 10
    // and its newline make 1048581, past 1048576, and the next line starts a new file.
    if (_size < LogFile::kRotateBytes) return;
    // Closed before the renames, as an open stream would keep writing to the renamed file.
    _stream.close();
    Rotate();
    Open();
  }

 private:
  // rummy.log.2 becomes rummy.log.3 (the oldest kept), ..., rummy.log becomes rummy.log.1.
  void Rotate() {
    std::error_code ec;
    // Goes from the highest number down, so that each name is free before it is needed: with 3
    // kept files, 2 becomes 3, then 1 becomes 2. Errors are ignored, since early on some of these
    // files do not exist.
    for (int i = LogFile::kKeptFiles - 1; i >= 1; --i)
      fs::rename(_path + "." + std::to_string(i), _path + "." + std::to_string(i + 1), ec);
    fs::rename(_path, _path + ".1", ec);
    _size = 0;
  }

  void Open() { _stream.open(_path, std::ios::app); }

  std::mutex _mutex;
  std::string _path;
  std::ofstream _stream;
  std::uintmax_t _size = 0;
};

std::shared_ptr<OpenFile>& Installed() {
  static std::shared_ptr<OpenFile> file;
  return file;
}

}  // namespace

// The start line is written straight to the file, before the sink is set. The sink is set even
// without a file, and the warning comes last so that it passes through it to standard error.
void LogFile::Install(const std::string& path) {
  using zolb::core::Log;
  auto file = std::make_shared<OpenFile>(path);
  const bool open = file->open();
  Installed() = open ? file : nullptr;
  if (open)
    file->Write(Now() + " rummy " + Device::version() + " started");
  Log::SetSink([](zolb::core::LogLevel level, std::string_view line) {
    if (level != zolb::core::LogLevel::Debug) std::cerr << '[' << Log::LevelName(level) << "] " << line << '\n';
    WriteToFile(level, line);
  });
  if (!open) Log::Warning("Log file " + path + " cannot be opened; logging to standard error only");
}

void LogFile::WriteToFile(zolb::core::LogLevel level, std::string_view line) {
  // The copied pointer keeps the file alive during the write, even if the slot is given another
  // one meanwhile.
  const auto file = Installed();
  if (!file) return;
  file->Write(Now() + " [" + std::string(zolb::core::Log::LevelName(level)) + "] " + std::string(line));
}

}  // namespace engine
