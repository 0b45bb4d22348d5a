/*
 * Each frame compares the camera's aspect with that of the world area and derives the orthographic
 * size from the area's width.
 */
#include "helpers/view/CameraScaler.h"

#include "platform/engine/SceneObject.h"

void CameraScaler::Start() { cam = object().GetComponent<engine::Camera>(); }

void CameraScaler::Update() {
  cameraAspect = cam->aspect();
  // Cast first, as integer division would turn 16 / 9 into 1.
  worldAspect = static_cast<float>(worldViewSize.x) / static_cast<float>(worldViewSize.y);
  if (cameraAspect > worldAspect)
    cam->orthographicSize = static_cast<float>(worldViewSize.x) * 0.5f;
  else
    cam->orthographicSize = static_cast<float>(worldViewSize.x) * 0.5f * worldAspect;
}
