/*
 * Adds up rounds, games, wins and point totals by seat, and writes them as one line. Results come
 * round by round through AddRound or as whole games through AddGame; both end in AddTotals, so a
 * game must take only one of the two ways.
 */
#include "app/sim/GamesSummary.h"

namespace rummy::sim {

void GamesSummary::AddRound(const core::GameState& game) {
  ++_rounds;
  // The round counts at once, the game only with the round that closes it.
  if (!game.IsGameClosed()) return;
  std::vector<int32_t> totals;
  for (const auto& player : game.players) totals.push_back(player.RoundPointsSum());
  AddTotals(totals, game.PlayerWithMostPoints());
}

void GamesSummary::AddGame(int32_t rounds, const std::vector<int32_t>& totals, int32_t winner) {
  _rounds += rounds;
  AddTotals(totals, winner);
}

void GamesSummary::AddTotals(const std::vector<int32_t>& totals, int32_t winner) {
  ++_games;
  // Won and lost are seen from seat 0.
  ++(winner == 0 ? _won : _lost);
  // Only grows: after a four-player game, a two-player game adds to seats 0 and 1 and leaves the
  // others as they are.
  if (_totals.size() < totals.size()) _totals.resize(totals.size());
  for (std::size_t seat = 0; seat < totals.size(); ++seat) _totals[seat] += totals[seat];
}

std::string GamesSummary::Line(std::string_view who, std::optional<uint64_t> seed) const {
  std::string line = std::string(who) + ": " + std::to_string(_games) + " games, " + std::to_string(_rounds) +
                     " rounds, " + std::to_string(_won) + " won, " + std::to_string(_lost) + " lost, totals";
  for (const int64_t total : _totals) line += ' ' + std::to_string(total);
  if (seed) line += ", seed " + std::to_string(*seed);
  return line;
}

}  // namespace rummy::sim
