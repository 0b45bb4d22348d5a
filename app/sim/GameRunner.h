// Plays one whole game in which every seat is a computer player (the classic search, or the
// strong opponent on the seats the options name), driven as the game table drives computer
// turns: the chain of each turn is taken state by state, every shown state
// has its events taken, and a state with a round winner closes the round.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/SearchBudget.h"
#include "app/sim/SimOptions.h"
#include "record/GameRecord.h"
#include "rules/GameState.h"

namespace rummy::sim {

// Where one state of a computer turn stands in the run.
struct TurnPlace {
  int32_t game = 0;
  int32_t round = 1;  // counted from 1
  int32_t turn = 0;   // counted from 0 within the game
  int32_t step = 0;   // index in the turn's chain
  bool breaksStall = false;
};

struct GameReport {
  int32_t game = 0;
  uint64_t seed = 0;
  int32_t players = 0;
  int32_t rounds = 0;  // rounds finished
  int32_t deadRounds = 0;  // of those, rounds ended at the dead end without a winner
  std::vector<int32_t> totals;
  std::optional<int32_t> winner;  // none for a game that did not reach its end
  int32_t turns = 0;
  bool stalled = false;
  std::vector<double> turnMs;
  // The processor time of each turn's search, which a busy machine does not stretch.
  std::vector<double> turnCpuMs;
  std::vector<bool> strongTurns;  // by turn: played by the strong opponent
  std::vector<int32_t> statesPerTurn;
  std::vector<int32_t> strongSeats;
  // The states each classic turn's search copied, its measure of work.
  std::vector<int64_t> classicTurnCopies;
  int32_t abortedTurns = 0;  // by either bound of the search
  int32_t clockGuardTurns = 0;  // of those, by the clock guard
  int32_t invariantFailures = 0;
};

struct GameHooks {
  // Every state of every computer turn, as the search returned it.
  std::function<void(const TurnPlace&, const core::GameState&)> onState;
  // Every broken invariant.
  std::function<void(const TurnPlace&, const std::string&)> onFailure;
  // The record of every game played, at its end (also of a game that stalled or failed).
  std::function<void(const record::GameRecord&)> onRecord;
  // The clock of the search's clock guard.
  SearchLimits::Clock searchClock = SearchLimits::SteadyNow;
};

// Plays game `game` of a run with the random numbers fixed by `seed`; with `deal` (one a rank
// server handed out), its shuffles and its generator are the deal's (record/ServerDeal.h).
GameReport PlayGame(int32_t game, uint64_t seed, const SimOptions& options, const GameHooks& hooks,
                    std::optional<uint64_t> deal = std::nullopt);

}  // namespace rummy::sim
