/*
 * Projects the minimum and maximum corners of a card's world bounds through the main camera; their
 * difference gives the width and height on the screen.
 */
#include "table/views/ScreenMarks.h"

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"

namespace rummy {

engine::Rect ScreenRectOf(const CardController& card) {
  const engine::Bounds b = card.bounds();
  const engine::Camera& camera = *engine::Camera::main();
  const engine::Vector3 low = camera.WorldToScreenPoint(b.min());
  const engine::Vector3 high = camera.WorldToScreenPoint(b.max());
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace rummy
