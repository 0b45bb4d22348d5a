// The saved game: at most one game in progress, kept in the preference "state" as the base64
// text of its saved form, so that it survives a restart of the application. The main menu
// creates and resumes it, the table saves it while play goes on, and the summary deletes it
// once the game is over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/GameState.h"

namespace rummy {

class SavedGame {
 public:
  static constexpr const char* KEY = "state";
  // Where a saved game that cannot be read is kept (the last one only).
  static constexpr const char* UNREADABLE_KEY = "state.unreadable";

  // Stores the game at once and flushes the store in the background; none is ignored. Logs
  // "Saved game written" once the game is on the disk. A game the store does not take is
  // logged as failed and leaves the previous saved game in the store as it was; until a later
  // save or delete gets through, this run resumes the game it was given, not the stale one.
  static void Save(const core::GameState* gameState);
  // The saved game, or none. A saved game that cannot be read, or that breaks the rules, is
  // moved aside and never offered; TakeSetAside then tells it once.
  static std::optional<core::GameState> Load();
  // The game in a stored text, changing nothing; throws when the text holds none.
  static core::GameState Read(const std::string& storedText);
  // Why a game read from the store cannot be played (a card in two places); none when it can.
  static std::vector<std::string> Problems(const core::GameState& state);
  // A short fingerprint of the saved game's stored text, logged with every save.
  static std::string Digest(const std::string& storedText);
  static void Delete();
  // Whether a saved game was found unplayable and kept aside since the last call.
  static bool TakeSetAside();

 private:
  static void LogFailure(const std::string& why);
  static void SetAside(const std::string& text, const std::string& why);
};

}  // namespace rummy
