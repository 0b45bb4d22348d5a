/*
 * Fills the label once, when the behaviour starts, and throws std::logic_error naming the object
 * if it carries no engine::Text.
 */
#include "menus/notices/VersionLabelController.h"

#include <stdexcept>

#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"

void VersionLabelController::Start() {
  auto* label = object().GetComponent<engine::Text>();
  if (!label) throw std::logic_error(object().name + " has no text label for the version");
  label->text = engine::Device::version() + " [" + engine::Device::engineVersion() + "]";
}
