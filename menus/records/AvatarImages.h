// The avatar pictures of the players by player index: 0 the local player, 1 to 3 the computer
// players. Drawn by code, so the game needs no picture files for them.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Sprite.h"

namespace rummy {

struct AvatarImages {
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;

  // None for an index without a picture.
  std::shared_ptr<engine::Sprite> Get(int playerIndex) const;

  // The game's set: a face on a coloured disc for each of the four seats.
  static std::shared_ptr<AvatarImages> Default();
};

}  // namespace rummy
