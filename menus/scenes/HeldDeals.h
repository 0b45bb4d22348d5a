// The deals that the rank server handed out to this installation and that no game has used yet
// (see docs/rank-games.md), in the preference "rankDeals": a JSON list of 16-digit hexadecimal
// deals, oldest first. A new game takes the oldest; the server hands out the same deals again
// until a game played with one reaches it, so the deal last taken ("rankDealTaken") and those
// before it are never taken up again from its answer: no deal is played twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rummy {

class HeldDeals {
 public:
  static constexpr const char* KEY = "rankDeals";
  static constexpr const char* TAKEN_KEY = "rankDealTaken";

  // The deals held, oldest first.
  static std::vector<uint64_t> Held();
  // The oldest deal held, for a new game: it is held no longer. None when there is none.
  static std::optional<uint64_t> Take();
  // The server's answer (its deals as texts, oldest first) becomes the deals held, less the
  // one last taken and those before it. Deals that cannot be read are left out and logged.
  static void HandedOut(const std::vector<std::string>& deals);
  // The deals belong to the installation's number: gone with it.
  static void Forget();
};

}  // namespace rummy
