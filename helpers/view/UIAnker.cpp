/*
 * Converts the element's screen position to a world point every frame and moves the object there,
 * skipping frames without an element or camera.
 */
#include "helpers/view/UIAnker.h"

#include "helpers/extensions/VectorExtensions.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

void UIAnker::Update() {
  if (!masterElement) return;
  engine::Camera* cam = camera ? camera : engine::Camera::main();
  if (!cam) return;
  const engine::Vector3 world = cam->ScreenToWorldPoint(masterElement->position());
  object().SetPosition(VectorExtensions::SetZ(world, object().position().z));
}

}  // namespace rummy
