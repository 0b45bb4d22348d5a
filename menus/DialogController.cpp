/*
 * Runs the pop-up as scale tweens on the dialog's object; showing and hiding first kill its
 * running tweens, so that two never fight over the scale.
 */
#include "menus/DialogController.h"

#include "platform/engine/SceneObject.h"

namespace rummy {

void DialogController::Show() {
  object().localPosition = {0, 0, 0};
  object().localScale = {0, 0, 1};
  engine::Tweens::Kill(&object());
  engine::Tweens::Scale(object(), {1, 1, 1}, POP_SECONDS);
  if (audioOnShow) audioOnShow->Play();
}

std::shared_ptr<engine::Tween> DialogController::HideImpl() {
  engine::Tweens::Kill(&object());
  return engine::Tweens::Scale(object(), {0, 0, 0}, POP_SECONDS);
}

}  // namespace rummy
