// An orthographic camera on a scene object: it looks along +z from its object's position and
// shows `orthographicSize` world units above and below its centre. It owns the conversions
// between screen pixels (origin bottom-left, y up), viewport (0..1) and world points.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.3f, 0.2f, 1};

  // Main camera of the world: the first active camera.
  static Camera* main();

  float aspect() const;
  float pixelWidth() const;
  float pixelHeight() const;
  // A screen point (pixels, z = distance in front of the camera) to a world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // Pixels per world unit at the current window size.
  float pixelsPerUnit() const;
};

}  // namespace engine
