// The frame that marks what a computer player changed on the table (a group, the discard
// pile): lit while the computer players play, and fading out a few seconds after the local
// player's turn has begun, so that the player can follow their moves.
#pragma once

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"

namespace rummy {

class MoveMark : public engine::Behaviour {
 public:
  static constexpr float HOLD_SECONDS = 3.0f;
  static constexpr float FADE_SECONDS = 0.5f;

  engine::CanvasGroup* fade = nullptr;

  void Show();
  // Stays lit for HOLD_SECONDS, then fades out; nothing when it is not lit.
  void FadeOut();
  void Hide();
  bool lit() const;

 protected:
  void Awake() override;
};

}  // namespace rummy
