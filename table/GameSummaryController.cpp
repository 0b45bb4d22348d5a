/*
 * Shows the game held in the static stateToShow and leads on from the summary. The state has to be
 * set before Awake, which otherwise puts a test game there; Start then reads it unchecked. Being
 * static, it outlives the controller and keeps its value until it is assigned again.
 */
#include "table/GameSummaryController.h"

#include "menus/scenes/SavedGame.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/rating/RatingPrompt.h"
#include "menus/DialogController.h"
#include "table/GameController.h"
#include "table/PlayerAvatarImageController.h"
#include "table/PlayerPointSummaryController.h"

namespace rummy {

std::optional<core::GameState> GameSummaryController::stateToShow;

void GameSummaryController::Awake() {
  if (!stateToShow) stateToShow = core::GameState::NewTestGameState();
  // Rows without a player are hidden: 2 players and 4 rows leave rows 0 and 1.
  for (std::size_t i = stateToShow->players.size(); i < playerPoints.size(); ++i)
    playerPoints[i]->object().SetActive(false);
  if (buttonPlay) buttonPlay->SetActive(!stateToShow->IsGameClosed());
}

void GameSummaryController::Start() {
  const core::GameState& state = *stateToShow;
  for (std::size_t i = 0; i < playerPoints.size(); ++i) playerPoints[i]->UpdateState(state, static_cast<int>(i));
  if (!state.IsGameClosed()) return;
  if (buttonPlay) buttonPlay->SetActive(false);
  const int32_t winner = state.PlayerWithMostPoints();
  // Player 0 is the local player; a win by anyone else opens the loser's dialog with that player's
  // avatar.
  DialogController* dialog = winner != 0 ? loserDialog : winnerDialog;
  if (winner != 0 && loserDialog)
    if (auto avatar = loserDialog->object().GetComponentsInChildren<PlayerAvatarImageController>(true); !avatar.empty())
      avatar.front()->PlayerIndex(winner);
  if (dialog) dialog->Show();
  // A closed game has no further round to resume.
  SavedGame::Delete();
}

void GameSummaryController::LoadMainMenu() { SceneLoader::LoadMainMenuScene(); }

void GameSummaryController::LoadGameScene() {
  // The game scene gets its state through this static, so it is set before the load.
  GameController::stateToPlay = stateToShow;
  SceneLoader::LoadGameScene();
}

void GameSummaryController::LoadScoreBoard() { SceneLoader::LoadScoreBoardScene(); }

void GameSummaryController::OnGameWinnerDialogClosed() {
  // The rating prompt is reserved for a game that the local player has won; the main menu follows
  // either way.
  if (stateToShow && stateToShow->PlayerWithMostPoints() == 0 && RatingPrompt::IsDue())
    RatingPrompt::PromptIfNetworkReachable();
  SceneLoader::LoadMainMenuScene();
}

}  // namespace rummy
