// `rummy --check-saved-game STORE` only reads: whatever it finds, the store's folder is left
// byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/SavedGameCheck.h"
#include "core/Base64.h"
#include "core/IOUtils.h"
#include "menus/scenes/SavedGame.h"
#include "platform/engine/Preferences.h"
#include "rules/SavedForm.h"
#include "tests/platform/TestWorld.h"

namespace rummy {
namespace {

using engine::PreferenceStore;
using testing_support::FolderContents;

TEST(SavedGameCheck, ReadsWithoutChangingTheStore) {
  const core::GameState game = core::GameState::NewGameState(4);
  const std::string gameText = zolb::core::Base64::Encode(zolb::core::IOUtils::Serialize(game));
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    int exitCode;
    std::string firstLine;
  };
  const Case cases[] = {
      {"a game", [&](const std::string& p) { PreferenceStore(p).SetString(SavedGame::KEY, gameText); }, 0,
       "saved game: " + SavedGame::Digest(gameText) + ", round 1, player 0 on turn"},
      {"no game", [](const std::string& p) { PreferenceStore(p).SetInt("bonus", 1); }, 0, "saved game: none"},
      {"an unreadable game", [](const std::string& p) { PreferenceStore(p).SetString(SavedGame::KEY, "QUJD"); }, 1,
       "saved game: unreadable: "},
      {"a value of another type", [](const std::string& p) { PreferenceStore(p).SetInt(SavedGame::KEY, 7); }, 1,
       "saved game: unreadable: "},
      {"a damaged store", [](const std::string& p) { std::ofstream(p) << std::string(8192, 'x'); }, 1,
       "preference store: Preference store "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testing_support::TemporaryPath("prefs.sqlite3");
    c.make(path);
    const auto before = FolderContents(std::filesystem::path(path).parent_path());
    std::ostringstream out;
    EXPECT_EQ(CheckSavedGame(out, path), c.exitCode);
    EXPECT_EQ(out.str().rfind(c.firstLine, 0), 0u) << out.str();
    engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("other.sqlite3"));  // lets go of the file
    const auto after = FolderContents(std::filesystem::path(path).parent_path());
    for (const auto& [name, bytes] : before) {
      ASSERT_TRUE(after.contains(name)) << name;
      EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.contains(name)) << name << " is new";
  }
}

}  // namespace
}  // namespace rummy
