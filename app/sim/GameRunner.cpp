#include "app/sim/GameRunner.h"

#include <chrono>
#include <cstdio>

#include "ai/AIPlayer.h"
#include "app/sim/ChainCheck.h"
#include "helpers/core/Log.h"
#include "helpers/core/Random.h"

namespace rummy::sim {

using core::GameState;
using zolb::core::Log;

namespace {

constexpr std::string_view kAbortLine = "Aborting AI round because of too long time";

// Counts the search's aborts while it lives. The search logs a line for every turn, which a
// run of many games does not want to see; warnings and errors still go to the previous sink.
class SearchLog {
 public:
  SearchLog() {
    _previous = Log::SetSink([this](zolb::core::LogLevel level, std::string_view line) {
      if (line == kAbortLine) ++aborts;
      if (level != zolb::core::LogLevel::Info) Forward(level, line);
    });
  }
  ~SearchLog() { Log::SetSink(_previous); }
  SearchLog(const SearchLog&) = delete;
  SearchLog& operator=(const SearchLog&) = delete;

  int32_t aborts = 0;

 private:
  void Forward(zolb::core::LogLevel level, std::string_view line) {
    if (_previous) {
      _previous(level, line);
    } else {
      std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level).data(), static_cast<int>(line.size()), line.data());
    }
  }
  Log::Sink _previous;
};

bool DrewFromStock(const std::vector<GameState>& chain) {
  if (chain.size() < 2) return false;
  const auto& pile = chain[0].discardedCards;
  return pile.empty() || !(chain[1].CurrentPlayer().cards.back() == pile.back());
}

}  // namespace

GameReport PlayGame(int32_t game, uint64_t seed, const SimOptions& options, const GameHooks& hooks) {
  zolb::core::SeedSource::Fix(seed);
  SearchLog searchLog;
  GameReport report;
  report.game = game;
  report.seed = seed;
  report.players = options.players;

  GameState state = GameState::NewGameState(options.players);
  TurnPlace place{game, 1, 0, 0, false};
  const auto fail = [&](const std::vector<std::string>& problems) {
    for (const auto& problem : problems) {
      ++report.invariantFailures;
      if (hooks.onFailure) hooks.onFailure(place, problem);
    }
  };
  fail(CheckState(state));

  int32_t roundTurns = 0;
  int32_t turnsWithoutStockDraw = 0;
  while (!state.IsGameClosed()) {
    if (roundTurns == options.maxTurns) {
      report.stalled = true;
      break;
    }
    // Computer players alone can pass the discard pile around for ever; a person breaks the
    // circle by drawing from the stock.
    place.breaksStall = state.playerOnTurn == 0 && turnsWithoutStockDraw >= 2 * options.players;
    place.step = 0;
    const GameState before = state;
    const int32_t abortsBefore = searchLog.aborts;
    const auto start = std::chrono::steady_clock::now();
    std::vector<GameState> chain =
        place.breaksStall ? AIPlayer::ComputeStockLineMoves(state) : AIPlayer::ComputeMoves(state);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    report.turnMs.push_back(elapsed.count());
    report.statesPerTurn.push_back(static_cast<int32_t>(chain.size()));
    if (searchLog.aborts != abortsBefore) ++report.abortedTurns;

    for (const GameState& element : chain) {
      if (hooks.onState) hooks.onState(place, element);
      fail(CheckState(element));
      ++place.step;
    }
    place.step = 0;
    fail(CheckChain(before, state, chain));
    turnsWithoutStockDraw = DrewFromStock(chain) ? 0 : turnsWithoutStockDraw + 1;
    ++report.turns;
    ++roundTurns;

    // The table shows the states one by one, taking the events of each; the first state with
    // a round winner closes the round and deals the next.
    for (std::size_t k = 1; k < chain.size(); ++k) {
      state = std::move(chain[k]);
      state.earnedPoints.clear();
      if (state.RoundWinnerPlayerIndex() < 0) continue;
      state.FinalizeGameRound();
      fail(CheckState(state));
      ++place.round;
      roundTurns = 0;
      turnsWithoutStockDraw = 0;
      break;
    }
    ++place.turn;
  }

  report.rounds = static_cast<int32_t>(state.players[0].roundPoints.size());
  for (const auto& player : state.players) report.totals.push_back(player.RoundPointsSum());
  if (!report.stalled) report.winner = state.PlayerWithMostPoints();
  return report;
}

}  // namespace rummy::sim
