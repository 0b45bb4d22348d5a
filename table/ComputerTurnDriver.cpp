// The computer players' turns: for each computer player on turn the chosen opponent (the
// classic search, or the strong opponent when the "Opponents" preference says so) computes the
// whole turn at once, as the list of states after each move, and the table shows them one refresh
// at a time, waiting for each refresh to finish. The driver goes on with the next computer
// player until the local player is on turn again or the round has a winner, and saves the game
// when it hands the turn back.
#include <charconv>
#include <string>

#include "ai/AIPlayer.h"
#include "ai/StrongPlayer.h"
#include "core/Log.h"
#include "helpers/threading/Stopwatch.h"
#include "menus/GameConfigDialogController.h"
#include "menus/scenes/SavedGame.h"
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

// The preference is read at every computer turn: it can change only in the main menu, so a
// game plays with the choice made before it was started or resumed, and the saved form of a
// game stays as it is.
std::vector<core::GameState> ComputeTurn(core::GameState& state) {
  if (GameConfigDialogController::OpponentsChoice() == GameConfigDialogController::Opponents::Strong) {
    return StrongPlayer::ComputeMoves(state);
  }
  return AIPlayer::ComputeMoves(state);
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
      SavedGame::Save(&*gameState);
      FadeMoveMarks();
      co_return;
    }
    stopwatch.Start();
    stopwatch.LogTime("Current player: " + std::to_string(gameState->playerOnTurn) +
                      ". Difficulty: " + FloatText(GameConfigDialogController::Difficulty()));
    std::vector<GameState> moves = ComputeTurn(*gameState);
    stopwatch.LogTime("Computed moves: " + std::to_string(moves.size()));
    const GameState before = moves.empty() ? *gameState : moves.front();
    for (GameState& move : moves) {
      gameState = std::move(move);
      auto refresh = UpdateState();
      co_await engine::WaitForCompletion(refresh);
      if (!_aiRoutine.state() || !gameState) co_return;
    }
    stopwatch.LogTime("All moves completed");
    MarkComputerMoves(before);
  }
}

}  // namespace rummy
