/*
 * Converts between the card's world bounds, screen pixels and the frame's own units.
 */
#include "table/ScreenMarks.h"

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "table/CardController.h"

namespace rummy {

void FrameScreenRect(engine::RectTransform& mark, engine::Rect screen, float margin) {
  const float scale = mark.pixelScale() > 0 ? mark.pixelScale() : 1;
  // The size is in reference units: 100 pixels at scale 2 with margin 6 give 50 + 12 = 62, which
  // is 124 pixels on the screen.
  mark.sizeDelta = {screen.width / scale + 2 * margin, screen.height / scale + 2 * margin};
  const engine::Vector2 centre = screen.center();
  mark.SetPosition({centre.x, centre.y, mark.position().z});
  mark.object().SetActive(true);
}

engine::Rect ScreenRectOf(const CardController& card) {
  const engine::Bounds b = card.bounds();
  const engine::Camera& camera = *engine::Camera::main();
  const engine::Vector3 low = camera.WorldToScreenPoint(b.min());
  const engine::Vector3 high = camera.WorldToScreenPoint(b.max());
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace rummy
