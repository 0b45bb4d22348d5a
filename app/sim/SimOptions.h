// The command line of rummy-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rummy::sim {

struct SimOptions {
  int32_t games = 1;
  int32_t players = 4;
  std::optional<uint64_t> seed;  // none: taken from the clock
  bool json = false;
  bool help = false;
  std::optional<std::string> traceFile;
  int32_t maxTurns = 1000;  // turns of one round before the game counts as stalled
};

struct ParsedOptions {
  SimOptions options;
  std::string error;  // empty when the command line is good
};

// Parses the arguments after the program name.
ParsedOptions ParseSimOptions(std::span<const std::string_view> args);

extern const std::string_view kSimUsage;

}  // namespace rummy::sim
