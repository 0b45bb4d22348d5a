// The game table's costs:
// - one table refresh (GameController::UpdateState) of a four-player table in the middle of a
//   round (groups laid out, cards in every hand), in CPU time; a position that is not that
//   fails the run (exit code 1);
// - whole frames at 1280x720 while computer players play, each frame waited for until the
//   rasterizer has drawn it (one pixel read back), so the figure holds the drawing and the
//   frames in which a search ends; with the longest frame and the frames over 33 ms.
//   SDL_VIDEODRIVER=offscreen build/release/bench/table_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ai/AIPlayer.h"
#include "core/Random.h"
#include "menus/scenes/GameHandOver.h"
#include "platform/engine/Preferences.h"
#include "platform/sdl/Application.h"
#include "table/presentation/GameController.h"
#include "table/scene/GameScene.h"

namespace {

using rummy::GameController;
using rummy::core::GameState;

std::string BenchPreferences() {
  const auto path = std::filesystem::temp_directory_path() / "rummy-table-bench.sqlite3";
  std::filesystem::remove(path);
  return path.string();
}

// The middle of a four-player round: computer-played turns (the local seat played by the
// search too), seeded, until the table holds `groups` groups while every hand still holds
// cards. Empty when the round ends or stalls before that.
std::optional<GameState> MidRound(std::size_t groups) {
  zolb::core::SeedSource::Fix(2024);
  GameState state = GameState::NewGameState(4);
  for (int turn = 0; turn < 400 && !state.IsRoundOver(); ++turn) {
    if (state.groups.size() >= groups) return state;
    state = rummy::AIPlayer::ComputeMoves(state).states.back();
  }
  return std::nullopt;
}

// What a mid-round table must show for its refresh to do the work of one: groups laid out
// and cards in every hand. Empty when it does.
std::string MidRoundFault(const GameState& state) {
  if (state.groups.empty()) return "no group on the table";
  for (std::size_t p = 0; p < state.players.size(); ++p) {
    if (state.players[p].cards.empty()) return "player " + std::to_string(p) + " holds no card";
  }
  if (state.players.size() != 4) return "not a four-player table";
  return {};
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

// Set by a benchmark whose position is not what its name says; the run then fails.
bool g_wrongPosition = false;

void BM_TableRefresh(benchmark::State& bench, std::optional<GameState> (*game)(),
                     std::string (*fault)(const GameState&)) {
  std::optional<GameState> position = game();
  const std::string wrong = !position ? "the position was not reached" : fault ? fault(*position) : "";
  if (!wrong.empty()) {
    g_wrongPosition = true;
    bench.SkipWithError(("wrong position: " + wrong).c_str());
    return;
  }
  engine::PlayerPrefs::UseFile(BenchPreferences());
  engine::World world;
  world.SetScreenSize(1280, 720);
  world.RegisterScene("Game", rummy::BuildGameScene);
  world.LoadScene("Game", rummy::GameHandOver{std::move(*position)});
  for (int i = 0; i < 90; ++i) world.Step();
  GameController& table = *GameController::instance;
  std::size_t laidOut = 0;
  for (const auto& group : table.session().game()->groups) laidOut += group.cards.size();
  std::size_t inHands = 0;
  for (const auto& player : table.session().game()->players) inHands += player.cards.size();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(table.UpdateState());
    bench.PauseTiming();
    world.Step();  // the moves of the previous refresh are dropped as they are replaced
    bench.ResumeTiming();
  }
  bench.counters["groups"] = static_cast<double>(table.session().game()->groups.size());
  bench.counters["cards_on_table"] = static_cast<double>(laidOut);
  bench.counters["cards_in_hands"] = static_cast<double>(inHands);
  bench.counters["card_views"] = static_cast<double>(table.cards().all().size());
}
BENCHMARK_CAPTURE(BM_TableRefresh, mid_round, [] { return MidRound(4); }, MidRoundFault)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TableRefresh, every_card_laid_out, [] { return std::optional(FullTable()); }, nullptr)
    ->Unit(benchmark::kMicrosecond);

// A frame longer than this shows as a hitch: the frame rate falls below 30 per second.
constexpr double kFrameBudgetMs = 33.0;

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
  engine::World::RunStartHooks();  // the dispatcher, which brings the computer's moves back
  app.world().RegisterScene("Game", rummy::BuildGameScene);
  auto newGame = [&app] {
    GameState state = GameState::NewGameState(4);
    state.playerOnTurn = 1;
    app.world().LoadScene("Game", rummy::GameHandOver{std::move(state)});
  };
  zolb::core::SeedSource::Fix(99);
  newGame();
  // Warm-up frames are waited for as the timed ones are: the first wait would otherwise carry the
  // drawing of every frame queued before it.
  for (int i = 0; i < 30; ++i) {
    app.Frame();
    app.WaitForDrawing();
  }
  std::vector<double> ms;
  for (auto _ : bench) {
    // The local player draws and discards at once, so that computer turns follow each other.
    if (GameController* table = GameController::instance; table && table->session().game()) {
      GameState& state = *table->session().game();
      if (state.RoundWinnerPlayerIndex() >= 0) {
        newGame();
      } else if (table->LocalPlayerOnTurn() && !table->computerTurns().running()) {
        state.TakeCardFromStock(0);
        state.currentPlayerHasCardTaken = true;
        table->CompletePlayerRound(state.players[0].cards.back());
      }
    }
    const auto start = std::chrono::steady_clock::now();
    app.Frame();
    app.WaitForDrawing();  // the rasterizer's work belongs to the frame's time
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    bench.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000);
  }
  std::sort(ms.begin(), ms.end());
  bench.counters["median_ms"] = ms[ms.size() / 2];
  bench.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  bench.counters["max_ms"] = ms.back();
  bench.counters["frames_over_33ms"] =
      static_cast<double>(ms.end() - std::upper_bound(ms.begin(), ms.end(), kFrameBudgetMs));
}
BENCHMARK(BM_FrameDuringComputerTurns)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_wrongPosition) {
    std::fprintf(stderr, "table_bench: a benchmark's position is not what its name says (see above)\n");
    return 1;
  }
  return 0;
}
