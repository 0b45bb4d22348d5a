/*
 * Recomputes the object's scale every frame from the camera's opposite viewport corners and the
 * sprite's size.
 */
#include "helpers/view/BackgroundScaler.h"

#include "platform/engine/SceneObject.h"

void BackgroundScaler::Start() {
  _renderer = object().GetComponent<engine::SpriteRenderer>();
  if (!targetCamera) targetCamera = engine::Camera::main();
}

void BackgroundScaler::Update() {
  // Back to unit scale before measuring, otherwise the bounds would include the previous frame's
  // scale and distort the ratio.
  object().localScale = {1, 1, 1};
  const engine::Vector3 p0 = targetCamera->ViewportToWorldPoint({0, 0, 0});
  const engine::Vector3 p1 = targetCamera->ViewportToWorldPoint({1, 1, 1});
  boundsToScale = _renderer->bounds();
  scaleX = (p1.x - p0.x) / boundsToScale.size().x;
  scaleY = (p1.y - p0.y) / boundsToScale.size().y;
  object().localScale = {scaleX, scaleY, 1};
}
