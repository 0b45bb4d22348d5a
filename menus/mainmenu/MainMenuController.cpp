// The main menu's button handlers and what it does when it is made and started.
#include "menus/mainmenu/MainMenuController.h"

#include "menus/DialogController.h"
#include "menus/GameConfigDialogController.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/scenes/GameRecordStore.h"
#include "menus/scenes/HeldDeals.h"
#include "menus/scenes/HintsUsed.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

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
  // A deal that the rank server handed out makes the game a ranked one.
  _loadedState = GameRecordStore::DealNewGame(GameConfigDialogController::NumberOfPlayers(), HeldDeals::Take());
  PlayerStatisticsController::IncGamesStarted();
  ResetHintsUsed();
  SaveState(&*_loadedState);
  SceneLoader::LoadGameScene({*_loadedState});
}

void MainMenuController::ResumeSavedGame() { ShowSavedGame(GameHandOver::Tutorial::None); }

void MainMenuController::ShowSavedGame(GameHandOver::Tutorial tutorial) {
  if (_loadedState) SceneLoader::LoadGameStatsScene({*_loadedState, tutorial});
}

void MainMenuController::ShowHowToPlay() {
  if (_loadedState) {
    ShowSavedGame(GameHandOver::Tutorial::OverGame);
    return;
  }
  // The rules are shown over a dealt table that is neither saved nor counted as a game.
  SceneLoader::LoadGameScene({core::GameState::NewGameState(GameConfigDialogController::NumberOfPlayers()),
                              GameHandOver::Tutorial::WithoutGame});
}

void MainMenuController::ShowScoreBoard() { SceneLoader::LoadScoreBoardScene(); }

void MainMenuController::ExitGame() { engine::World::Current().Quit(); }

}  // namespace rummy
