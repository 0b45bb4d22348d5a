// The backgrounds of the application: the colour every background shows until the player
// chooses one, and the background pictures (none yet: the table is plain).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

struct BackgroundImages {
  engine::Color defaultColor{0.11f, 0.40f, 0.24f, 1};  // table green
  std::vector<std::shared_ptr<engine::Sprite>> images;
};
