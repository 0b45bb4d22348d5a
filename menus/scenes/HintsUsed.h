// "hints_used": the hints asked for in the game being played, shown in its summary; a new game
// starts it at 0.
#pragma once

namespace rummy {

int HintsUsed();
void CountHintUsed();
void ResetHintsUsed();

}  // namespace rummy
