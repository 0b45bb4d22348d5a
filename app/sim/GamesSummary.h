// The one line that sums up whole games, as autoplay prints it at its end and rummy-sim
// --replay after replaying records: "autoplay: 2 games, 10 rounds, 1 won, 1 lost, totals
// 2013 1840 1702 1555, seed 7". Won and lost count the games of seat 0, the local player's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/GameState.h"

namespace rummy::sim {

class GamesSummary {
 public:
  // A finished round; a round that closes the game counts the game too.
  void AddRound(const core::GameState& game);
  // A whole game at once: its rounds, its totals and its winner.
  void AddGame(int32_t rounds, const std::vector<int32_t>& totals, int32_t winner);

  int32_t games() const { return _games; }
  // `who` begins the line ("autoplay"); the seed ends it when there is one.
  std::string Line(std::string_view who, std::optional<uint64_t> seed) const;

 private:
  void AddTotals(const std::vector<int32_t>& totals, int32_t winner);

  int32_t _games = 0, _rounds = 0, _won = 0, _lost = 0;
  std::vector<int64_t> _totals;  // by seat, over all games
};

}  // namespace rummy::sim
