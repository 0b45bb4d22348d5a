// The pop-up behaviour of a dialog: it grows from nothing in its parent's centre, with an
// optional sound, and shrinks away again.
#pragma once

#include <memory>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

namespace rummy {

class DialogController : public engine::Behaviour {
 public:
  static constexpr float POP_SECONDS = 0.25f;
  engine::AudioSource* audioOnShow = nullptr;

  void Show();
  void Hide() { HideImpl(); }
  std::shared_ptr<engine::Tween> HideImpl();
};

}  // namespace rummy
