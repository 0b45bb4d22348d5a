/*
 * Captures the starting rotation once, then combines it with the main camera's each frame, so
 * turns do not accumulate.
 */
#include "helpers/view/CameraRotationCompensator.h"

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"

void CameraRotationCompensator::Start() { origRotation = object().rotation(); }

void CameraRotationCompensator::Update() {
  if (engine::Camera* camera = engine::Camera::main())
    object().SetRotation(origRotation * camera->object().rotation());
}
