/*
 * The object's name is read once, in Start, so it must be final by then; a missing picture leaves
 * the image with a null sprite.
 */
#include "menus/notices/SetSprite.h"

#include <stdexcept>

#include "menus/notices/SpriteAssets.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"

void SetSprite::Start() {
  auto* image = object().GetComponent<engine::Image>();
  if (!image) throw std::logic_error(object().name + " has no image for its picture");
  image->sprite = SpriteAssets::Load(SpriteAssets::RIBBONS + object().name);
}
