/*
 * Counts hints in one integer preference, which reads as 0 while unset, so the count does not
 * depend on any scene object.
 */
#include "menus/scenes/HintsUsed.h"

#include "platform/engine/Preferences.h"

namespace rummy {
namespace {
constexpr const char* kHintsUsedKey = "hints_used";
}  // namespace

int HintsUsed() { return engine::PlayerPrefs::GetInt(kHintsUsedKey, 0); }
void CountHintUsed() { engine::PlayerPrefs::SetInt(kHintsUsedKey, HintsUsed() + 1); }
void ResetHintsUsed() { engine::PlayerPrefs::SetInt(kHintsUsedKey, 0); }

}  // namespace rummy
