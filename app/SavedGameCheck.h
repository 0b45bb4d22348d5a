// `rummy --check-saved-game [STORE]`: reads the preference store (the player's, or the file
// STORE, which must exist) without changing it and as the game would find it (a folder, a FIFO
// or a link to nothing at its place is a damaged store), reads the saved game, checks its cards
// as the game does before offering it, and prints one line: "saved game: none", or its
// fingerprint (the one logged by the save that wrote it), round and player on turn. Exit code 0
// when the store reads cleanly and the saved game, if any, is readable and whole; 1 otherwise,
// with the reason. The crash test of the game runs it after every kill.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace rummy {

int CheckSavedGame(std::ostream& out, const std::optional<std::string>& storeFile);

}  // namespace rummy
