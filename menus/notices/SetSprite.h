// On an image: shows the ribbon picture of the assets named like the image's object (see
// SpriteAssets.h).
#pragma once

#include "platform/engine/Component.h"

class SetSprite : public engine::Behaviour {
 protected:
  void Start() override;
};
