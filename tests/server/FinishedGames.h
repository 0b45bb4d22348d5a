// Finished games for the rank server's tests, played by the simulator's computer players (two
// seats, so that they are quick): their records as text, by a server's deal or dealt alone.
#pragma once

#include <optional>
#include <string>

#include "app/sim/GameRunner.h"
#include "record/GameRecordJson.h"

namespace rank_test {

struct FinishedGame {
  rummy::record::GameRecord record;
  std::string text;
  int32_t points = 0;  // seat 0's total
};

inline FinishedGame PlayFinishedGame(uint64_t seed, std::optional<uint64_t> deal) {
  rummy::sim::SimOptions options;
  options.players = 2;
  FinishedGame game;
  rummy::sim::GameHooks hooks;
  hooks.onRecord = [&game](const rummy::record::GameRecord& record) { game.record = record; };
  const rummy::sim::GameReport report = rummy::sim::PlayGame(0, seed, options, hooks, deal);
  game.text = rummy::record::WriteRecord(game.record);
  game.points = report.totals.front();
  return game;
}

}  // namespace rank_test
