// Keeps its object's rotation locked to the main camera's: the object's own starting rotation
// followed by the camera's.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class CameraRotationCompensator : public engine::Behaviour {
 public:
  engine::Quaternion origRotation;

 protected:
  void Start() override;
  void Update() override;
};
