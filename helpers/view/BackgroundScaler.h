// Stretches the picture of its object so that it covers the camera's view exactly (x and y
// independently; the aspect ratio is not kept).
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

class BackgroundScaler : public engine::Behaviour {
 public:
  engine::Camera* targetCamera = nullptr;  // none: the main camera
  engine::Bounds boundsToScale;
  float scaleY = 0;
  float scaleX = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::SpriteRenderer* _renderer = nullptr;
};
