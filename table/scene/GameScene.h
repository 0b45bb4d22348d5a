// The game scene: the table with its card group places, the hand, the opponents' panels, the
// three piles, the score counter and the controls, and the controller that plays a round on it.
#pragma once

#include "platform/engine/World.h"

namespace rummy {

void BuildGameScene(engine::World& world);

}  // namespace rummy
