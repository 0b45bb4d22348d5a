/*
 * Shows the handed-over game on the summary scene and leads on from there. Awake makes sure that a
 * game exists, because game() dereferences the hand-over unchecked; it has to run before Start and
 * the button handlers. Start fills the rows and, for a closed game, opens the closing dialog and
 * deletes the saved game.
 */
#include "summary/GameSummaryController.h"

#include "menus/scenes/SavedGame.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/rating/RatingPrompt.h"
#include "menus/DialogController.h"
#include "menus/records/PlayerAvatarImageController.h"
#include "summary/PlayerPointSummaryController.h"

namespace rummy {

void GameSummaryController::Awake() {
  if (!handOver) handOver = GameHandOver{core::GameState::NewTestGameState()};
  // Rows without a player are hidden: with 3 players and 4 rows, row 3 goes.
  for (std::size_t i = game().players.size(); i < playerPoints.size(); ++i)
    playerPoints[i]->object().SetActive(false);
  if (buttonPlay) buttonPlay->SetActive(!game().IsGameClosed());
}

void GameSummaryController::Start() {
  const core::GameState& state = game();
  for (std::size_t i = 0; i < playerPoints.size(); ++i) playerPoints[i]->UpdateState(state, static_cast<int>(i));
  if (!state.IsGameClosed()) return;
  if (buttonPlay) buttonPlay->SetActive(false);
  const int32_t winner = state.PlayerWithMostPoints();
  // Index 0 is the local player, so any other winner means the loser's dialog, which gets the
  // winner's avatar before it is shown.
  DialogController* dialog = winner != 0 ? loserDialog : winnerDialog;
  if (winner != 0 && loserDialog)
    if (auto avatar = loserDialog->object().GetComponentsInChildren<PlayerAvatarImageController>(true); !avatar.empty())
      avatar.front()->PlayerIndex(winner);
  if (dialog) dialog->Show();
  SavedGame::Delete();
}

void GameSummaryController::LoadMainMenu() { SceneLoader::LoadMainMenuScene(); }

// Passes the whole hand-over, so the tutorial choice travels with the game.
void GameSummaryController::LoadGameScene() { SceneLoader::LoadGameScene(*handOver); }

void GameSummaryController::LoadScoreBoard() { SceneLoader::LoadScoreBoardScene(); }

void GameSummaryController::OnGameWinnerDialogClosed() {
  if (game().PlayerWithMostPoints() == 0 && RatingPrompt::IsDue())
    RatingPrompt::PromptIfNetworkReachable();
  SceneLoader::LoadMainMenuScene();
}

}  // namespace rummy
