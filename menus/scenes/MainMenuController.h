// The main menu's controller: a new game, resuming the saved game, the score board and leaving;
// and the saved game itself: at most one game in progress, kept in the preference "state" as
// the base64 text of its saved form, so that it survives a restart of the application.
//
// The saved-game operations are static and belong to the scene library; the menu's own
// operations hand games to the table and the summary, and are defined with the menu scene.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "rules/GameState.h"

namespace rummy {

class MainMenuController : public engine::Behaviour {
 public:
  static constexpr const char* STATE_KEY = "state";
  // Where a saved game that cannot be read is kept (the last one only).
  static constexpr const char* UNREADABLE_STATE_KEY = "state.unreadable";

  // Stores the game and flushes the store; none is ignored. A failure is logged and leaves the
  // previous saved game as it was.
  static void SaveState(const core::GameState* gameState);
  // The saved game, or none. A saved game that cannot be read is moved aside.
  static std::optional<core::GameState> LoadState();
  // A short fingerprint of the saved game's stored text, logged with every save.
  static std::string StateDigest(const std::string& storedText);
  static void DeleteState();

  engine::SceneObject* resumeGameButton = nullptr;
  engine::SceneObject* gameSuggestions = nullptr;
  // The saved game read when the menu was made; the new game once one is started.
  std::optional<core::GameState> _loadedState;

  // Button handlers.
  void StartNewGame();
  void ResumeSavedGame();
  void ShowScoreBoard();
  void ExitGame();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace rummy
