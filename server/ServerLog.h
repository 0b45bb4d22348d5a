// The server's log: one line per start, per stop and per error, through the project's debug log
// (standard error by default). A failing dependency (a full disk, Redis gone) fails every
// request; RepeatedError keeps that to one line per interval with the number of repeats.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "core/Log.h"

namespace rummy::rank {

// Text from a client, fit for a log line: control bytes, bytes above ASCII and the backslash
// become "\xNN", so that no escape sequence, NUL or line break of a client reaches the log.
inline std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += c;
    } else {
      out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 15]);
    }
  }
  return out;
}

inline void LogInfo(std::string_view text) { zolb::core::Log::Info(std::string("rummy-rank-server: ").append(text)); }
inline void LogError(std::string_view text) { zolb::core::Log::Warning(std::string("rummy-rank-server: ").append(text)); }

class RepeatedError {
 public:
  explicit RepeatedError(std::chrono::steady_clock::duration interval = std::chrono::seconds(10)) : interval_(interval) {}
  void Report(std::string_view text) {
    std::unique_lock lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (logged_ && now - last_ < interval_) {
      ++suppressed_;
      return;
    }
    std::string line(text);
    if (suppressed_ > 0) line += " (and " + std::to_string(suppressed_) + " more since the last line)";
    suppressed_ = 0;
    last_ = now;
    logged_ = true;
    lock.unlock();
    LogError(line);
  }

 private:
  std::chrono::steady_clock::duration interval_;
  std::mutex mutex_;
  std::chrono::steady_clock::time_point last_;
  bool logged_ = false;
  long suppressed_ = 0;
};

}  // namespace rummy::rank
