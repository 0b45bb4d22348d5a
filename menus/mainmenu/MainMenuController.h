// The main menu's controller: a new game, resuming the saved game, the score board and leaving.
// Its static operations are the menu's names for the saved game's own (see SavedGame).
#pragma once

#include <optional>

#include "menus/scenes/GameHandOver.h"
#include "menus/scenes/SavedGame.h"
#include "platform/engine/Component.h"
#include "rules/GameState.h"

namespace rummy {

class DialogController;

class MainMenuController : public engine::Behaviour {
 public:
  static void SaveState(const core::GameState* gameState) { SavedGame::Save(gameState); }
  static std::optional<core::GameState> LoadState() { return SavedGame::Load(); }
  static void DeleteState() { SavedGame::Delete(); }

  engine::SceneObject* resumeGameButton = nullptr;
  engine::SceneObject* gameSuggestions = nullptr;
  // Asks before a new game replaces the saved one; none starts at once.
  DialogController* newGameQuestion = nullptr;
  // The saved game read when the menu was made; the new game once one is started.
  std::optional<core::GameState> _loadedState;

  // Button handlers. The new game button asks first when a game is in progress.
  void NewGameClicked();
  void StartNewGame();
  void ResumeSavedGame();
  // The tutorial on the table: over the saved game when there is one (after its summary),
  // otherwise over a new game.
  void ShowHowToPlay();
  void ShowScoreBoard();
  void ExitGame();

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The saved game's summary, on the way to its table.
  void ShowSavedGame(GameHandOver::Tutorial tutorial);
};

}  // namespace rummy
