// One computer turn, of the classic search and of the strong opponent. The positions are the
// turn starts of a seeded four-player game played by the classic search, so the benchmark
// measures turns as they occur in play; each iteration plays the next position on a fresh copy.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/AIPlayer.h"
#include "ai/StrongPlayer.h"
#include "core/Log.h"
#include "core/Random.h"

namespace {

using rummy::AIPlayer;
using rummy::core::GameState;

std::vector<GameState> TurnStarts(int count) {
  zolb::core::SeedSource::Fix(1);
  std::vector<GameState> starts;
  GameState state = GameState::NewGameState(4);
  while (static_cast<int>(starts.size()) < count) {
    starts.push_back(state);
    GameState last = std::move(AIPlayer::ComputeMoves(state).states.back());
    if (last.RoundWinnerPlayerIndex() >= 0) last.FinalizeGameRound();
    last.earnedPoints.clear();
    state = std::move(last);
  }
  return starts;
}

template <rummy::ComputerTurn (*Turn)(GameState&)>
void PlayTurns(benchmark::State& bench) {
  zolb::core::Log::SetSink([](zolb::core::LogLevel, std::string_view) {});
  const std::vector<GameState> starts = TurnStarts(400);
  std::size_t next = 0;
  for (auto _ : bench) {
    GameState position = starts[next];
    next = (next + 1) % starts.size();
    benchmark::DoNotOptimize(Turn(position));
  }
  zolb::core::Log::SetSink({});
}

rummy::ComputerTurn ClassicTurn(GameState& state) { return AIPlayer::ComputeMoves(state); }

void BM_ComputerTurn(benchmark::State& bench) { PlayTurns<&ClassicTurn>(bench); }
BENCHMARK(BM_ComputerTurn)->Unit(benchmark::kMicrosecond);

void BM_StrongComputerTurn(benchmark::State& bench) { PlayTurns<&rummy::StrongPlayer::ComputeMoves>(bench); }
BENCHMARK(BM_StrongComputerTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
