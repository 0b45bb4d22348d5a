// What the server makes of a finished game's record before it reaches a store: read, played
// again with the rules and the computer players (record/GameReplay), and checked for what a
// replay leaves to the device: the deal (against the one it names, ServerDeal.h), the help
// chance of the person's stock draws, and the stock-only turns of the simulator's stall rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rummy::rank {

struct CheckedGame {
  bool ok = false;
  std::string reason;  // why not, when not ok
  int32_t points = 0;  // seat 0's total
  std::optional<uint64_t> deal;  // the deal the record names
};

CheckedGame CheckGame(std::string_view text);

}  // namespace rummy::rank
