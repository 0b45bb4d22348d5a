// The saved game: at most one game in progress, kept in the preference "state" as the base64
// text of its saved form, so that it survives a restart of the application. The main menu
// creates and resumes it, the table saves it while play goes on, and the summary deletes it
// once the game is over.
#pragma once

#include <optional>
#include <string>

#include "rules/GameState.h"

namespace rummy {

class SavedGame {
 public:
  static constexpr const char* KEY = "state";
  // Where a saved game that cannot be read is kept (the last one only).
  static constexpr const char* UNREADABLE_KEY = "state.unreadable";

  // Stores the game and flushes the store; none is ignored. A failure is logged and leaves the
  // previous saved game as it was.
  static void Save(const core::GameState* gameState);
  // The saved game, or none. A saved game that cannot be read is moved aside.
  static std::optional<core::GameState> Load();
  // The game in a stored text, changing nothing; throws when the text holds none.
  static core::GameState Read(const std::string& storedText);
  // A short fingerprint of the saved game's stored text, logged with every save.
  static std::string Digest(const std::string& storedText);
  static void Delete();
};

}  // namespace rummy
