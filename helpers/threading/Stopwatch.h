// Elapsed game time for the debug log, as "1.25s: message".
#pragma once

#include <string>

class Stopwatch {
 public:
  void Start();
  void LogTime(const std::string& msg) const;
  // The line LogTime writes.
  std::string Line(const std::string& msg) const;

 private:
  float _startTime = 0;
};
