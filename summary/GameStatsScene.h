// The game summary scene: one row per player with the result of every round and the total,
// the buttons to play on, to the menu and to the score board, and the end-of-game dialogs.
#pragma once

#include "platform/engine/World.h"

namespace rummy {

void BuildGameStatsScene(engine::World& world);

}  // namespace rummy
