#include "app/SavedGameCheck.h"

#include <filesystem>
#include <string>

#include "core/LogCapture.h"
#include "menus/scenes/SavedGame.h"
#include "platform/engine/Preferences.h"
#include "rules/StateCheck.h"

namespace rummy {

int CheckSavedGame(std::ostream& out, const std::optional<std::string>& storeFile) {
  const std::string path = storeFile ? *storeFile : engine::PlayerPrefs::DefaultPath();
  // Whatever stands at the store's place (a folder, a FIFO, a link to a device or to nothing)
  // is the store the game would find, and the store itself tells what it makes of it.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    if (!storeFile) {
      out << "saved game: none\n";  // the game has not kept anything yet
      return 0;
    }
    out << "preference store: no file " << path << "\n";
    return 1;
  }
  // A check only looks: the store is read into memory and an unreadable game stays where it is.
  zolb::core::LogCapture log;
  engine::PlayerPrefs::UseFile(path, engine::PreferenceStore::Access::ReadOnly);
  const std::string text = engine::PlayerPrefs::GetAsText(SavedGame::KEY, "");
  for (const auto& line : log.Lines())
    if (line.level >= zolb::core::LogLevel::Warning) {
      out << "preference store: " << line.text << "\n";
      return 1;
    }
  if (text.empty()) {
    out << "saved game: none\n";
    return 0;
  }
  std::optional<core::GameState> state;
  try {
    state = SavedGame::Read(text);
  } catch (const std::exception& e) {
    out << "saved game: unreadable: " << e.what() << "\n";
    return 1;
  }
  auto problems = SavedGame::Problems(*state);
  // A game can be played on with cards lost, but a save never loses any: jokers given to the
  // player come on top of a new game's cards.
  if (const std::size_t cards = core::CountCards(*state); cards < core::kCardsInNewGame)
    problems.push_back(std::to_string(cards) + " cards in the game");
  if (!problems.empty()) {
    out << "saved game: broken: " << problems.front() << "\n";
    return 1;
  }
  out << "saved game: " << SavedGame::Digest(text) << ", round " << state->players.front().roundPoints.size() + 1
      << ", player " << state->playerOnTurn << " on turn\n";
  return 0;
}

}  // namespace rummy
