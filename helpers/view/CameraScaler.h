// Sizes the orthographic camera of its object to a world area.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"

struct Vector2Int {
  int x = 0, y = 0;
};

class CameraScaler : public engine::Behaviour {
 public:
  Vector2Int worldViewSize;
  engine::Camera* cam = nullptr;
  float cameraAspect = 0;
  float worldAspect = 0;

 protected:
  void Start() override;
  void Update() override;
};
