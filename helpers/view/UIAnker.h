// Pins a world object to an interface element: every frame the object moves to the world
// point under the element's position, keeping its own z.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"

namespace rummy {

class UIAnker : public engine::Behaviour {
 public:
  engine::RectTransform* masterElement = nullptr;  // none: nothing happens
  engine::Camera* camera = nullptr;                // none: the main camera of each frame

 protected:
  void Update() override;
};

}  // namespace rummy
