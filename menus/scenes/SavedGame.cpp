#include "menus/scenes/SavedGame.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/Base64.h"
#include "core/Log.h"
#include "menus/scenes/GameRecordStore.h"
#include "platform/engine/Preferences.h"
#include "rules/StateCheck.h"

namespace rummy {

using zolb::core::Log;

namespace {

// The saved game's text as this run last wrote it into the store at `storePath`, while that
// store holds an older one (it did not take the write); empty text after a delete it did not
// take.
struct NotInStore {
  std::string storePath;
  std::string text;
};
std::optional<NotInStore> notInStore;

void NoteNotInStore(std::string text) { notInStore = NotInStore{engine::PlayerPrefs::Store().path(), std::move(text)}; }
// A saved game was kept aside and the player has not been told yet.
bool setAsideUntold = false;
// The text last kept aside, so that one that cannot even be moved is told once only.
std::string lastSetAside;

}  // namespace

std::string SavedGame::Digest(const std::string& storedText) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  for (unsigned char c : storedText) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

void SavedGame::LogFailure(const std::string& why) { Log::Exception("Saving the game failed: " + why); }

void SavedGame::Save(const core::GameState* gameState) {
  if (gameState == nullptr) return;
  Log::Info("Save state ");
  std::string text;
  try {
    std::ostringstream buffer;
    gameState->Serialize(buffer);
    const std::string bytes = buffer.str();
    text = zolb::core::Base64::Encode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  } catch (const std::exception& e) {
    LogFailure(e.what());
    return;
  }
  if (!engine::PlayerPrefs::SetString(KEY, text)) {
    NoteNotInStore(text);
    LogFailure("the preference store did not take it");
    return;
  }
  notInStore.reset();
  // The disk's sync can take longer than a frame, so it runs on a worker; the game is
  // called written once it is on the disk.
  engine::PlayerPrefs::SaveLater([digest = Digest(text)](bool saved) {
    // Names the game now on disk, so that a check after a crash can tell which save survived.
    if (saved) Log::Info("Saved game written: " + digest);
    else LogFailure("the preference store did not write it to its file");
  });
}

core::GameState SavedGame::Read(const std::string& storedText) {
  const std::vector<uint8_t> bytes = zolb::core::Base64::Decode(storedText);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  return core::GameState::Deserialize(stream);
}

std::vector<std::string> SavedGame::Problems(const core::GameState& state) {
  return core::CheckState(state, core::CountCards(state));
}

std::optional<core::GameState> SavedGame::Load() {
  if (notInStore && notInStore->storePath == engine::PlayerPrefs::Store().path()) {
    Log::Info("Load state");
    Log::Warning("The store holds an older saved game than this run's; resuming this run's");
    if (notInStore->text.empty()) return std::nullopt;
    return Read(notInStore->text);
  }
  // A value of another type than text is as unreadable as bad text, and kept the same way.
  const std::string text = engine::PlayerPrefs::GetAsText(KEY, "");
  Log::Info("Load state");
  std::string why;
  try {
    core::GameState state = Read(text);
    const auto problems = Problems(state);
    if (problems.empty()) return state;
    why = "broken: " + problems.front();
  } catch (const std::exception& e) {
    why = e.what();
  }
  // An empty text is no game to keep.
  if (text.empty()) {
    engine::PlayerPrefs::DeleteKey(KEY);
    engine::PlayerPrefs::Save();
    return std::nullopt;
  }
  SetAside(text, why);
  return std::nullopt;
}

// A game written by a newer version or damaged on disk is kept aside, not lost: the key goes
// only once its text is kept.
void SavedGame::SetAside(const std::string& text, const std::string& why) {
  if (text != lastSetAside) setAsideUntold = true;
  lastSetAside = text;
  if (!engine::PlayerPrefs::SetString(UNREADABLE_KEY, text)) {
    Log::Warning("Saved game cannot be read and cannot be kept aside: " + why);
    return;
  }
  Log::Warning(std::string("Saved game cannot be read, kept under ") + UNREADABLE_KEY + ": " + why);
  engine::PlayerPrefs::DeleteKey(KEY);
  GameRecordStore::SetAside();
  engine::PlayerPrefs::Save();
}

void SavedGame::Delete() {
  engine::PlayerPrefs::DeleteKey(KEY);
  GameRecordStore::Delete();
  if (engine::PlayerPrefs::HasKey(KEY)) NoteNotInStore("");
  else notInStore.reset();
}

bool SavedGame::TakeSetAside() { return std::exchange(setAsideUntold, false); }

}  // namespace rummy
