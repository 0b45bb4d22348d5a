// The saved game: at most one game in progress, kept in the preference "state" as the base64
// text of its saved form, so that it survives a restart of the application.
#pragma once

#include <optional>

#include "rules/GameState.h"

namespace rummy {

class MainMenuController {
 public:
  static constexpr const char* STATE_KEY = "state";

  // Stores the game and flushes the store; none is ignored. A failure is logged and leaves the
  // previous saved game as it was.
  static void SaveState(const core::GameState* gameState);
  // The saved game, or none. A saved game that cannot be read is deleted.
  static std::optional<core::GameState> LoadState();
  static void DeleteState();
};

}  // namespace rummy
