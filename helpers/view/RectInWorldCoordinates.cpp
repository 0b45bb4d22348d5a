#include "helpers/view/RectInWorldCoordinates.h"

engine::Rect RectInWorldCoordinates(const engine::RectTransform& element, const engine::Camera& camera) {
  // Corners of an element on a canvas over the screen are screen pixels.
  const auto corners = element.GetWorldCorners();
  const engine::Vector3 min = camera.ScreenToWorldPoint(corners[0]);
  const engine::Vector3 max = camera.ScreenToWorldPoint(corners[2]);
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}
