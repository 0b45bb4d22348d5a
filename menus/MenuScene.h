// The menu scene as it stands until the main menu exists: the table background, the title,
// and the configuration and settings panels. Escape ends the program.
#pragma once

#include "platform/engine/World.h"

namespace rummy {

void BuildMenuScene(engine::World& world);

}  // namespace rummy
