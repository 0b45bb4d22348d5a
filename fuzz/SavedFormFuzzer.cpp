// libFuzzer harness for the saved-game reader. Each input is read twice: as a whole frame
// (magic, version, length, checksum) and as a bare payload, which reaches the parser past the
// checksum that random bytes would almost never match. A state that reads must also survive
// the operations the game runs on a restored state.
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>

#include "core/BinaryFormat.h"
#include "rules/GameState.h"
#include "rules/SavedForm.h"

namespace {

void UseRestored(rummy::core::GameState& state) {
  try {
    state.CheckCardConsistence();
  } catch (const std::logic_error&) {
    // a doubled card is reported, not a crash
  }
  (void)state.CanCompleteRound();
  (void)state.RoundWinnerPlayerIndex();
  (void)state.IsGameClosed();
  (void)state.PlayerWithMostPoints();
  rummy::core::GameState copy = state.Clone();
  std::stringstream stream;
  copy.Serialize(stream);
  (void)rummy::core::GameState::Deserialize(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    std::stringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    auto state = rummy::core::GameState::Deserialize(stream);
    UseRestored(state);
  } catch (const zolb::core::SerializationError&) {
  }
  try {
    auto state = zolb::core::BinaryFormatter::ReadPayload<rummy::core::GameState>(bytes);
    UseRestored(state);
  } catch (const zolb::core::SerializationError&) {
  }
  return 0;
}
