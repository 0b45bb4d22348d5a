/*
 * Converts points between screen pixels, the viewport and the world, using the current world's
 * screen size on each call. The viewport is the middle step: both conversions between screen and
 * world pass through it. Screen sizes and orthographicSize are divisors and must not be zero.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace engine {

Camera* Camera::main() { return World::Current().mainCamera(); }

float Camera::pixelWidth() const { return static_cast<float>(World::Current().screenWidth()); }
float Camera::pixelHeight() const { return static_cast<float>(World::Current().screenHeight()); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }
// The view is twice orthographicSize high: 720 pixels at size 5 give 72 pixels per unit.
float Camera::pixelsPerUnit() const { return pixelHeight() / (2 * orthographicSize); }

// The conversions treat the camera as unrotated: scenes are flat and the table camera never
// turns.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // Maps 0..1 to -1..1 around the camera. At size 5 in a 1280x720 window, viewport (1, 1) lies
  // about 8.89 units right of the centre and 5 above it.
  const Vector3 p = object().position();
  return {p.x + (v.x * 2 - 1) * orthographicSize * aspect(), p.y + (v.y * 2 - 1) * orthographicSize,
          p.z + v.z};
}

// The exact inverse of ViewportToWorldPoint; a change to one must be made in the other.
Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Vector3 p = object().position();
  return {((w.x - p.x) / (orthographicSize * aspect()) + 1) / 2,
          ((w.y - p.y) / orthographicSize + 1) / 2, w.z - p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  const Vector3 v = WorldToViewportPoint(w);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

}  // namespace engine
