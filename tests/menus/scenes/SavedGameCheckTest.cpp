// `rummy --check-saved-game STORE` only reads: whatever it finds, the store's folder is left
// byte for byte as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <set>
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

// Builds a store for each case, takes a copy of its folder's contents, runs the check and compares
// the folder in both directions. Exit code 0 covers a readable game as well as none at all; 1
// means that the game or the store cannot be read.
TEST(SavedGameCheck, ReadsWithoutChangingTheStore) {
  const core::GameState game = core::GameState::NewGameState(4);
  const std::string gameText = zolb::core::Base64::Encode(zolb::core::IOUtils::Serialize(game));
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    int exitCode;
    // Only the beginning of the output, since the details of an error follow it.
    std::string firstLine;
  };
  // The PreferenceStore in each maker is a temporary that ends with its statement, so the store is
  // closed again before the folder is copied.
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
    // The whole folder and not just the file, because SQLite can leave journal or shared-memory
    // files beside a database even when it is opened only to read.
    const auto before = FolderContents(std::filesystem::path(path).parent_path());
    std::ostringstream out;
    EXPECT_EQ(CheckSavedGame(out, path), c.exitCode);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(out.str().rfind(c.firstLine, 0), 0u) << out.str();
    engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("other.sqlite3"));  // lets go of the file
    const auto after = FolderContents(std::filesystem::path(path).parent_path());
    // This loop finds files that were removed or changed, the one below it files that were added.
    for (const auto& [name, bytes] : before) {
      ASSERT_TRUE(after.contains(name)) << name;
      EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) EXPECT_TRUE(before.contains(name)) << name << " is new";
  }
}

// The names in a folder, read without opening anything (a FIFO would block a read).
std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Makes a database that the preference store did not write. The ASSERT leaves only this helper,
// not the test that called it.
void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Every kind of damage the check reports (exit code 1) is one the game keeps aside and tells
// the player of on the next menu, offering nothing to resume; what the check calls sound, the
// game resumes as the check describes it.
TEST(SavedGameCheck, AgreesWithTheGameOnEveryKindOfDamage) {
  const std::string gameText = zolb::core::Base64::Encode(zolb::core::IOUtils::Serialize(core::GameState::NewGameState(3)));
  auto flipped = zolb::core::IOUtils::Serialize(core::GameState::NewGameState(2));
  // Changes one bit before the bytes are encoded, so the text is still proper Base64 and the
  // damage can be found only after decoding.
  flipped[flipped.size() / 2] ^= 0x40;
  core::GameState doubled = core::GameState::NewGameState(2);
  // The same card is now with two players. It is serialized after the change, so the bytes are
  // intact and only a check of the game's content can object.
  doubled.players[0].cards.push_back(doubled.players[1].cards.front());  // written with a sound checksum
  const auto store = [](const std::string& key, const std::string& text) {
    // Captures copies, because the function is stored in a case and runs after the arguments of
    // `store` are gone.
    return [key, text](const std::string& p) { PreferenceStore(p).SetString(key, text); };
  };
  // What the game is expected to put aside: nothing, the saved game's value, or the store's file
  // as a whole. Nothing goes with exit code 0, the other two with 1.
  enum class Kept { Nothing, Game, StoreFile };
  struct Case {
    // More than a label: the expected otherProgram below is true for names containing "prefs" or
    // "program", so renaming a case can change what is expected of it.
    const char* name;
    std::function<void(const std::string& path)> make;
    int exitCode;
    Kept kept;
  };
  // Where the store opens and only the value under SavedGame::KEY is bad, the store stays in use
  // and the value is put aside. Where the path holds no usable preference database, be it a
  // folder, a FIFO, a link or foreign tables, the whole entry is moved.
  const Case cases[] = {
      {"a game", store(SavedGame::KEY, gameText), 0, Kept::Nothing},
      {"no game", [](const std::string& p) { PreferenceStore(p).SetInt("bonus", 1); }, 0, Kept::Nothing},
      {"a flipped byte", store(SavedGame::KEY, zolb::core::Base64::Encode(flipped)), 1, Kept::Game},
      {"not base64", store(SavedGame::KEY, "not base64 at all!"), 1, Kept::Game},
      {"truncated", store(SavedGame::KEY, gameText.substr(0, gameText.size() / 2)), 1, Kept::Game},
      {"a value of another type", [](const std::string& p) { PreferenceStore(p).SetInt(SavedGame::KEY, 7); }, 1,
       Kept::Game},
      {"a doubled card", store(SavedGame::KEY, zolb::core::Base64::Encode(zolb::core::IOUtils::Serialize(doubled))), 1,
       Kept::Game},
      {"a damaged file", [](const std::string& p) { std::ofstream(p) << std::string(8192, 'x'); }, 1, Kept::StoreFile},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, 1, Kept::StoreFile},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 1, Kept::StoreFile},
      {"a link to /dev/null", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); }, 1,
       Kept::StoreFile},
      {"a link to nothing", [](const std::string& p) { std::filesystem::create_symlink(p + ".gone/x", p); }, 1,
       Kept::StoreFile},
      {"prefs of other columns", [](const std::string& p) { Sql(p, "CREATE TABLE prefs (name TEXT, data BLOB)"); }, 1,
       Kept::StoreFile},
      {"prefs as a view",
       [](const std::string& p) { Sql(p, "CREATE TABLE t (key, type, value); CREATE VIEW prefs AS SELECT * FROM t"); },
       1, Kept::StoreFile},
      {"another program's database", [](const std::string& p) { Sql(p, "CREATE TABLE songs (title TEXT)"); }, 1,
       Kept::StoreFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = testing_support::TemporaryPath("prefs.sqlite3");
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    c.make(path);
    // Names only, as one of the cases is a FIFO.
    const auto before = Names(dir);
    std::ostringstream out;
    EXPECT_EQ(CheckSavedGame(out, path), c.exitCode) << out.str();
    // The player's own store, found where the game finds it, gets the same verdict.
    setenv("RUMMY_PREFERENCES", path.c_str(), 1);
    std::ostringstream outOfDefault;
    EXPECT_EQ(CheckSavedGame(outOfDefault, std::nullopt), c.exitCode) << outOfDefault.str();
    // Removed before the game part, so that the variable does not reach later cases or tests.
    unsetenv("RUMMY_PREFERENCES");
    // Has to come before the game opens the path, since the game is allowed to move things in this
    // folder and the check is not.
    EXPECT_EQ(Names(dir), before);

    engine::PlayerPrefs::UseFile(path);  // the game starts on the same place
    // Load must run before TakeSetAside is asked, because loading is what puts an unreadable game
    // aside.
    const auto loaded = SavedGame::Load();
    const auto trouble = engine::PlayerPrefs::Store().TakeTrouble();
    const bool toldSavedGame = SavedGame::TakeSetAside();
    // Trouble without a new name means that the file was not moved, which does not count as set
    // aside.
    const bool toldStore = trouble && !trouble->setAsideAs.empty();
    EXPECT_EQ(toldSavedGame, c.kept == Kept::Game);
    EXPECT_EQ(toldStore, c.kept == Kept::StoreFile);
    if (c.exitCode == 1) {
      EXPECT_EQ(loaded, std::nullopt);
    }
    if (c.exitCode == 0) {
      // The check's output and the game must agree: a game is loaded exactly when the output is
      // something other than the "none" line.
      EXPECT_EQ(loaded.has_value(), out.str() != "saved game: none\n") << out.str();
      if (loaded) {
        EXPECT_EQ(SavedGame::Problems(*loaded), std::vector<std::string>{});
      }
    }
    if (c.kept == Kept::Game) {
      // Read as text because the value put aside may have been stored as a number, as in the case
      // that stores 7.
      EXPECT_FALSE(engine::PlayerPrefs::GetAsText(SavedGame::UNREADABLE_KEY).empty());
    }
    if (c.kept == Kept::StoreFile) {
      // symlink_status looks at the link itself. Following it would report the moved link to
      // nothing as missing.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(trouble->setAsideAs))) << trouble->setAsideAs;
      EXPECT_EQ(trouble->otherProgram, std::string(c.name).find("prefs") != std::string::npos ||
                                           std::string(c.name).find("program") != std::string::npos);
    }
    engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("other.sqlite3"));  // lets go of the file
  }
}

}  // namespace
}  // namespace rummy
