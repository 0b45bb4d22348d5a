// An image that shows the avatar of a player, chosen by player index.
#pragma once

#include <memory>

#include "menus/records/AvatarImages.h"
#include "platform/engine/Component.h"

class PlayerAvatarImageController : public engine::Component {
 public:
  std::shared_ptr<rummy::AvatarImages> avatarImages;

  // Shows the avatar of this player in the image on the same object.
  void PlayerIndex(int value);
};
