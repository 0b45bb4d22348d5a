#include "platform/engine/TweenAnimation.h"

namespace engine {

void TweenAnimation::Rewind() {
  if (tween_) tween_->Rewind();
}

void TweenAnimation::Play() {
  if (!tween_) {
    if (make) tween_ = make(object());
    return;
  }
  if (!tween_->IsActive()) tween_->Restart();  // a finished animation plays from its start
  tween_->Play();
}

}  // namespace engine
