#include "menus/scenes/SavedGame.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "core/Base64.h"
#include "core/Log.h"
#include "platform/engine/Preferences.h"

namespace rummy {

using zolb::core::Log;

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
  try {
    std::ostringstream buffer;
    gameState->Serialize(buffer);
    const std::string bytes = buffer.str();
    const std::string text = zolb::core::Base64::Encode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!engine::PlayerPrefs::SetString(KEY, text)) throw std::runtime_error("the preference store did not take it");
    // The disk's sync can take longer than a frame, so it runs on a worker; the game is
    // called written once it is on the disk.
    engine::PlayerPrefs::SaveLater([digest = Digest(text)](bool saved) {
      // Names the game now on disk, so that a check after a crash can tell which save survived.
      if (saved) Log::Info("Saved game written: " + digest);
      else LogFailure("the preference store did not write it to its file");
    });
  } catch (const std::exception& e) {
    LogFailure(e.what());
  }
}

core::GameState SavedGame::Read(const std::string& storedText) {
  const std::vector<uint8_t> bytes = zolb::core::Base64::Decode(storedText);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  return core::GameState::Deserialize(stream);
}

std::optional<core::GameState> SavedGame::Load() {
  // A value of another type than text is as unreadable as bad text, and kept the same way.
  const std::string text = engine::PlayerPrefs::GetAsText(KEY, "");
  Log::Info("Load state");
  try {
    return Read(text);
  } catch (const std::exception& e) {
    // A game written by a newer version or damaged on disk is kept aside, not lost: the key
    // goes only once its text is kept (an empty one is no game to keep).
    if (!text.empty()) {
      if (!engine::PlayerPrefs::SetString(UNREADABLE_KEY, text)) {
        Log::Warning(std::string("Saved game cannot be read and cannot be kept aside: ") + e.what());
        return std::nullopt;
      }
      Log::Warning(std::string("Saved game cannot be read, kept under ") + UNREADABLE_KEY + ": " + e.what());
    }
    engine::PlayerPrefs::DeleteKey(KEY);
    engine::PlayerPrefs::Save();
    return std::nullopt;
  }
}

void SavedGame::Delete() { engine::PlayerPrefs::DeleteKey(KEY); }

}  // namespace rummy
