/*
 * Measures game time from Start to the moment a line is built; reading it does not stop or reset
 * the measurement.
 */
#include "helpers/threading/Stopwatch.h"

#include <charconv>

#include "core/Log.h"
#include "platform/engine/World.h"

void Stopwatch::Start() { _startTime = static_cast<float>(engine::Time::time()); }

std::string Stopwatch::Line(const std::string& msg) const {
  const float elapsed = static_cast<float>(engine::Time::time()) - _startTime;
  // The shortest text that reads back as the same float: 1.25, 0, 0.1.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, elapsed).ptr;
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(text, end) + "s: " + msg;
}

void Stopwatch::LogTime(const std::string& msg) const { zolb::core::Log::Info(Line(msg)); }
