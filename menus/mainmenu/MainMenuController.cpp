// The main menu's button handlers and what it does when it is made and started.
#include "menus/mainmenu/MainMenuController.h"

#include "menus/DialogController.h"
#include "menus/GameConfigDialogController.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/scenes/GameRecordStore.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "table/GameController.h"
#include "table/GameSummaryController.h"
#include "table/HintController.h"
#include "table/TutorialController.h"

namespace rummy {

void MainMenuController::Awake() {
  _loadedState = LoadState();
  if (resumeGameButton) resumeGameButton->SetActive(_loadedState.has_value());
}

void MainMenuController::Start() {
  if (gameSuggestions) gameSuggestions->SetActive(true);
}

void MainMenuController::NewGameClicked() {
  if (_loadedState && newGameQuestion)
    newGameQuestion->Show();
  else
    StartNewGame();
}

void MainMenuController::StartNewGame() {
  _loadedState = GameRecordStore::DealNewGame(GameConfigDialogController::NumberOfPlayers());
  PlayerStatisticsController::IncGamesStarted();
  HintController::ResetHintsUsed();
  SaveState(&*_loadedState);
  GameController::stateToPlay = _loadedState;
  SceneLoader::LoadGameScene();
}

void MainMenuController::ResumeSavedGame() {
  GameSummaryController::stateToShow = _loadedState;
  SceneLoader::LoadGameStatsScene();
}

void MainMenuController::ShowHowToPlay() {
  if (_loadedState) {
    TutorialController::Request();
    ResumeSavedGame();
    return;
  }
  // The rules are shown over a dealt table that is neither saved nor counted as a game.
  TutorialController::Request(true);
  GameController::stateToPlay = core::GameState::NewGameState(GameConfigDialogController::NumberOfPlayers());
  SceneLoader::LoadGameScene();
}

void MainMenuController::ShowScoreBoard() { SceneLoader::LoadScoreBoardScene(); }

void MainMenuController::ExitGame() { engine::World::Current().Quit(); }

}  // namespace rummy
