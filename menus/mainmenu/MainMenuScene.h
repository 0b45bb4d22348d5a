// The main menu scene: the title, the new-game settings and the appearance settings, the
// buttons for a new game, resuming the saved game, the score board and leaving (with its
// question), and the ad mediation's object, which lives from here on for the whole run.
#pragma once

#include "platform/engine/World.h"

namespace rummy {

void BuildMainMenuScene(engine::World& world);

}  // namespace rummy
