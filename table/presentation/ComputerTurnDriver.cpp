#include "table/presentation/ComputerTurnDriver.h"

#include <charconv>
#include <exception>
#include <memory>
#include <string>

#include "ai/AIPlayer.h"
#include "ai/StrongPlayer.h"
#include "core/Log.h"
#include "helpers/threading/Dispatcher.h"
#include "helpers/threading/Stopwatch.h"
#include "menus/GameConfigDialogController.h"

namespace rummy {

namespace {

// The shortest text that reads back as the same float, as the log shows the difficulty:
// "0", "0.5".
std::string FloatText(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// One computer turn, filled on the main thread once the search has ended, with the orders of
// the shuffles that the search made, for the game's record.
struct TurnSearch {
  bool done = false;
  bool strong = false;
  ComputerTurn turn;
  std::vector<core::CardOrder> shuffles;
  std::exception_ptr error;
};

ComputerTurn ComputeTurn(core::GameState& state, bool strong, const std::optional<DealPosition>& dealt,
                         std::vector<core::CardOrder>& shuffles) {
  // The searches run on a thread of their own, which records (and for a server's deal, deals)
  // its shuffles itself.
  const DealShuffles dealShuffles(dealt);
  core::ShuffleRecorder recorder;
  ComputerTurn turn = strong ? StrongPlayer::ComputeMoves(state) : AIPlayer::ComputeMoves(state);
  shuffles = std::move(recorder.orders);
  return turn;
}

// The preference is read at every computer turn: it can change only in the main menu, so a
// game plays with the choice made before it was started or resumed, and the saved form of a
// game stays as it is.
std::shared_ptr<TurnSearch> StartTurnSearch(const core::GameState& state, const std::optional<DealPosition>& dealt) {
  const bool strong =
      GameConfigDialogController::OpponentsChoice() == GameConfigDialogController::Opponents::Strong;
  auto search = std::make_shared<TurnSearch>();
  search->strong = strong;
  if (!Dispatcher::instance) {
    core::GameState own = state;
    search->turn = ComputeTurn(own, strong, dealt, search->shuffles);
    search->done = true;
    return search;
  }
  Dispatcher::RunAsync([own = state, strong, dealt, search]() mutable {
    ComputerTurn turn;
    std::vector<core::CardOrder> shuffles;
    std::exception_ptr error;
    try {
      turn = ComputeTurn(own, strong, dealt, shuffles);
    } catch (...) {
      error = std::current_exception();
    }
    // `search` is touched on the main thread only; the driver may have gone meanwhile.
    Dispatcher::RunOnMainThread([search, turn = std::move(turn), shuffles = std::move(shuffles), error]() mutable {
      search->turn = std::move(turn);
      search->shuffles = std::move(shuffles);
      search->error = error;
      search->done = true;
    });
  });
  return search;
}

}  // namespace

void ComputerTurnDriver::Start() {
  // Two drivers would replace the game state in turn.
  if (_routine.IsRunning()) return;
  _routine = {};
  auto started = _owner.StartCoroutine(Turns());
  // A driver that ended inside the start (the local player on turn) leaves none behind.
  if (started.IsRunning()) _routine = started;
}

void ComputerTurnDriver::Abort() {
  _owner.StopCoroutine(_routine);
  _routine = {};
}

engine::Routine ComputerTurnDriver::Turns() {
  zolb::core::Log::Info("Start AI turn");
  Stopwatch stopwatch;
  _table.ComputerTurnsBegin();
  // The driver's handle is in `_routine` from its first wait on, so a cleared handle after a
  // wait means that the round end or Abort has stopped it.
  for (;;) {
    const std::optional<core::GameState>& game = _table.game();
    if (!game) co_return;
    if (game->playerOnTurn == 0 || game->IsRoundOver()) {
      _table.ComputerTurnsEnded();
      co_return;
    }
    stopwatch.Start();
    stopwatch.LogTime("Current player: " + std::to_string(game->playerOnTurn) +
                      ". Difficulty: " + FloatText(GameConfigDialogController::Difficulty()));
    const std::shared_ptr<TurnSearch> search = StartTurnSearch(*game, _table.NextShuffles());
    if (!search->done) {
      // A named wait: g++ 12 destroys a temporary awaitable of a co_await twice, which would
      // release `search` once too often.
      engine::Wait searched = engine::WaitUntil([search] { return search->done; });
      co_await searched;
      if (!_routine.state() || !_table.game()) co_return;
    }
    if (search->error) std::rethrow_exception(search->error);
    _table.ComputerTurnSearched(_table.game()->playerOnTurn,
                                search->strong ? record::Player::Strong : record::Player::Classic, search->turn,
                                std::move(search->shuffles));
    ComputerTurn turn = std::move(search->turn);
    stopwatch.LogTime("Computed moves: " + std::to_string(turn.states.size()));
    const core::GameState before = turn.states.empty() ? *_table.game() : turn.states.front();
    for (std::size_t k = 0; k < turn.states.size(); ++k) {
      auto refresh = _table.ShowComputerStep(std::move(turn.states[k]),
                                             k > 0 ? std::optional(turn.moves[k - 1]) : std::nullopt);
      co_await engine::WaitForCompletion(refresh);
      if (!_routine.state() || !_table.game()) co_return;
    }
    stopwatch.LogTime("All moves completed");
    _table.ComputerTurnShown(before);
  }
}

}  // namespace rummy
