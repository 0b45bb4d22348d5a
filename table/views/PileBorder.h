// The highlight frame of a pile that asks the local player to take a card: hidden, or shown
// with its looping animation started from the beginning.
#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/TweenAnimation.h"

namespace rummy {

inline void HideBorder(engine::SceneObject* border) {
  if (border) border->SetActive(false);
}

inline void ShowBorder(engine::SceneObject* border) {
  if (!border) return;
  border->SetActive(true);
  if (auto* animation = border->GetComponent<engine::TweenAnimation>()) animation->Restart();
}

}  // namespace rummy
