/*
 * Start cuts a prefix from the object's name and loads two pictures with it, so buttons that share
 * a prefix share their pictures.
 */
#include "menus/notices/SetButton.h"

#include <stdexcept>

#include "core/Log.h"
#include "menus/notices/SpriteAssets.h"
#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"

std::string SetButton::SpritePrefix(const std::string& objectName) {
  const auto last = objectName.rfind('_');
  // The + 1 keeps the "_" in the prefix, so the paths need no separator.
  return last == std::string::npos ? std::string() : objectName.substr(0, last + 1);
}

void SetButton::Start() {
  auto* button = object().GetComponent<engine::Button>();
  if (!button) throw std::logic_error(object().name + " has no button for its pictures");
  const std::string prefix = SpritePrefix(object().name);
  const std::string folder = SpriteAssets::BUTTONS;
  zolb::core::Log::Debug(prefix + "Hover");
  // A picture the assets lack comes back as null and replaces whatever hover picture was set
  // before.
  button->hoverSprite = SpriteAssets::Load(folder + prefix + "Hover");
  button->pressedSprite = SpriteAssets::Load(folder + prefix + "Pressed");
}
