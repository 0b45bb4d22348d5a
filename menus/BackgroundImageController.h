// On every background picture: colours it with the chosen background colour, or keeps the
// scene's colour while none has been chosen, and follows a new choice within one frame.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class BackgroundImageController : public engine::Behaviour {
 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();
  engine::Color _color{0, 0, 0, 0};
};
