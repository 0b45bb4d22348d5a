/*
 * Without an image or a set nothing changes; an index with no picture sets a null sprite.
 */
#include "menus/records/PlayerAvatarImageController.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"

void PlayerAvatarImageController::PlayerIndex(int value) {
  auto* image = object().GetComponent<engine::Image>();
  if (image && avatarImages) image->sprite = avatarImages->Get(value);
}
