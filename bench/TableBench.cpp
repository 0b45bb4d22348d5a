// The game table's costs:
// - one table refresh (GameController::UpdateState) of a four-player table in the middle of a
//   round, in CPU time;
// - whole frames at 1280x720 while computer players play, each frame waited for until the
//   rasterizer has drawn it (one pixel read back), so the figure holds the drawing and the
//   frames in which the move search runs.
//   SDL_VIDEODRIVER=offscreen build/release/bench/table_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "ai/AIPlayer.h"
#include "core/Random.h"
#include "platform/engine/Preferences.h"
#include "platform/sdl/Application.h"
#include "table/GameController.h"
#include "table/GameScene.h"

namespace {

using rummy::GameController;
using rummy::core::GameState;

std::string BenchPreferences() {
  const auto path = std::filesystem::temp_directory_path() / "rummy-table-bench.sqlite3";
  std::filesystem::remove(path);
  return path.string();
}

// A four-player game after `turns` computer-played turns (the local seat played by the
// search too), seeded.
GameState MidRound(int turns) {
  zolb::core::SeedSource::Fix(2024);
  GameState state = GameState::NewGameState(4);
  for (int i = 0; i < turns && state.RoundWinnerPlayerIndex() < 0; ++i) state = rummy::AIPlayer::ComputeMoves(state).back();
  return state;
}

// Every card out of the stock: nine runs of twelve on the table, the hands dealt, the rest on
// the discard pile.
GameState FullTable() {
  zolb::core::SeedSource::Fix(2025);
  GameState state = GameState::NewGameState(4);
  for (int g = 0; g < GameState::MAX_ALLOWED_GROUPS; ++g) {
    rummy::core::CardGroup group;
    group.id = state.NextId();
    for (int32_t value = 1; value <= 12; ++value) {
      rummy::core::Card card = *state.RemoveLastCardFromStock();
      card.value = value;
      card.color = static_cast<rummy::core::Card::Color>(g % 4 + 1);
      group.cards.push_back(card);
    }
    state.groups.push_back(group);
  }
  while (state.cardStock.size() > 1) state.discardedCards.push_back(*state.RemoveLastCardFromStock());
  return state;
}

void BM_TableRefresh(benchmark::State& bench, GameState (*game)()) {
  engine::PlayerPrefs::UseFile(BenchPreferences());
  engine::World world;
  world.SetScreenSize(1280, 720);
  GameController::stateToPlay = game();
  world.RegisterScene("Game", rummy::BuildGameScene);
  world.LoadScene("Game");
  for (int i = 0; i < 90; ++i) world.Step();
  GameController& table = *GameController::instance;
  std::size_t laidOut = 0;
  for (const auto& group : table.gameState->groups) laidOut += group.cards.size();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(table.UpdateState());
    bench.PauseTiming();
    world.Step();  // the moves of the previous refresh are dropped as they are replaced
    bench.ResumeTiming();
  }
  bench.counters["cards_on_table"] = static_cast<double>(laidOut);
  bench.counters["card_views"] = static_cast<double>(table.cardElements().size());
}
BENCHMARK_CAPTURE(BM_TableRefresh, mid_round, [] { return MidRound(24); })->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TableRefresh, every_card_laid_out, FullTable)->Unit(benchmark::kMicrosecond);

void BM_FrameDuringComputerTurns(benchmark::State& bench) {
  engine::PlayerPrefs::UseFile(BenchPreferences());
  engine::AppOptions options;
  options.unpaced = true;
  options.title = "table bench";
  engine::Application app(options);
  if (!app.ok()) {
    bench.SkipWithError("no window");
    return;
  }
  app.world().RegisterScene("Game", rummy::BuildGameScene);
  auto newGame = [&app] {
    GameState state = GameState::NewGameState(4);
    state.playerOnTurn = 1;
    GameController::stateToPlay = std::move(state);
    app.world().LoadScene("Game");
  };
  zolb::core::SeedSource::Fix(99);
  newGame();
  for (int i = 0; i < 30; ++i) app.Frame();
  std::vector<double> ms;
  for (auto _ : bench) {
    // The local player draws and discards at once, so that computer turns follow each other.
    if (GameController* table = GameController::instance; table && table->gameState) {
      GameState& state = *table->gameState;
      if (state.RoundWinnerPlayerIndex() >= 0) {
        newGame();
      } else if (table->LocalPlayerOnTurn() && !table->aiRoundRunning()) {
        state.TakeCardFromStock(0);
        state.currentPlayerHasCardTaken = true;
        table->CompletePlayerRound(state.players[0].cards.back());
      }
    }
    const auto start = std::chrono::steady_clock::now();
    app.Frame();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    bench.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000);
  }
  std::sort(ms.begin(), ms.end());
  bench.counters["median_ms"] = ms[ms.size() / 2];
  bench.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  bench.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_FrameDuringComputerTurns)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
