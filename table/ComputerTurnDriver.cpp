// The computer players' turns: for each computer player on turn the chosen opponent (the
// classic search, or the strong opponent when the "Opponents" preference says so) computes the
// whole turn at once, as its moves and the state after each, and the table shows the states one
// refresh at a time, waiting for each refresh to finish. The driver goes on with the next computer
// player until the local player is on turn again or the round has a winner, and saves the game
// when it hands the turn back.
//
// A search can take longer than a frame, so it runs beside the frame loop, on a worker of the
// platform's pool, with its own copy of the state (the model is touched on the main thread
// only), and its chain comes back through the dispatcher. A world without the dispatcher (one
// not started as the application) searches inline.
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
#include "table/GameController.h"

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

ComputerTurn ComputeTurn(core::GameState& state, bool strong, std::vector<core::CardOrder>& shuffles) {
  core::ShuffleRecorder recorder;  // the searches run on a thread of their own
  ComputerTurn turn = strong ? StrongPlayer::ComputeMoves(state) : AIPlayer::ComputeMoves(state);
  shuffles = std::move(recorder.orders);
  return turn;
}

// The preference is read at every computer turn: it can change only in the main menu, so a
// game plays with the choice made before it was started or resumed, and the saved form of a
// game stays as it is.
std::shared_ptr<TurnSearch> StartTurnSearch(const core::GameState& state) {
  const bool strong =
      GameConfigDialogController::OpponentsChoice() == GameConfigDialogController::Opponents::Strong;
  auto search = std::make_shared<TurnSearch>();
  search->strong = strong;
  if (!Dispatcher::instance) {
    core::GameState own = state;
    search->turn = ComputeTurn(own, strong, search->shuffles);
    search->done = true;
    return search;
  }
  Dispatcher::RunAsync([own = state, strong, search]() mutable {
    ComputerTurn turn;
    std::vector<core::CardOrder> shuffles;
    std::exception_ptr error;
    try {
      turn = ComputeTurn(own, strong, shuffles);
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

void GameController::StartAiRound() {
  // Two drivers would replace the game state in turn.
  if (_aiRoutine.IsRunning()) return;
  _aiRoutine = {};
  auto started = StartCoroutine(ComputerTurns());
  // A driver that ended inside the start (the local player on turn) leaves none behind.
  if (started.IsRunning()) _aiRoutine = started;
}

void GameController::AbortAIRound() {
  StopCoroutine(_aiRoutine);
  _aiRoutine = {};
}

bool GameController::aiRoundRunning() const { return _aiRoutine.IsRunning(); }

engine::Routine GameController::ComputerTurns() {
  zolb::core::Log::Info("Start AI turn");
  Stopwatch stopwatch;
  ClearMoveMarks();
  // The driver's handle is in `_aiRoutine` from its first wait on, so a cleared handle after a
  // wait means that the round-end handling or AbortAIRound has stopped it.
  for (;;) {
    if (!gameState) co_return;
    if (gameState->playerOnTurn == 0 || gameState->IsRoundOver()) {
      SaveGame();
      FadeMoveMarks();
      co_return;
    }
    stopwatch.Start();
    stopwatch.LogTime("Current player: " + std::to_string(gameState->playerOnTurn) +
                      ". Difficulty: " + FloatText(GameConfigDialogController::Difficulty()));
    const std::shared_ptr<TurnSearch> search = StartTurnSearch(*gameState);
    if (!search->done) {
      // A named wait: g++ 12 destroys a temporary awaitable of a co_await twice, which would
      // release `search` once too often.
      engine::Wait searched = engine::WaitUntil([search] { return search->done; });
      co_await searched;
      if (!_aiRoutine.state() || !gameState) co_return;
    }
    if (search->error) std::rethrow_exception(search->error);
    _record.ComputerTurn(gameState->playerOnTurn, search->strong ? record::Player::Strong : record::Player::Classic,
                         search->turn.moves, std::move(search->shuffles));
    ComputerTurn turn = std::move(search->turn);
    stopwatch.LogTime("Computed moves: " + std::to_string(turn.states.size()));
    const GameState before = turn.states.empty() ? *gameState : turn.states.front();
    for (std::size_t k = 0; k < turn.states.size(); ++k) {
      gameState = std::move(turn.states[k]);
      _lastMove = k > 0 ? std::optional(turn.moves[k - 1]) : std::nullopt;
      auto refresh = UpdateState();
      co_await engine::WaitForCompletion(refresh);
      if (!_aiRoutine.state() || !gameState) co_return;
    }
    stopwatch.LogTime("All moves completed");
    MarkComputerMoves(before);
  }
}

}  // namespace rummy
