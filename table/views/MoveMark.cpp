/*
 * Drives the mark through the alpha of one canvas group, which is also its only record of being
 * lit.
 */
#include "table/views/MoveMark.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"

namespace rummy {

void MoveMark::Awake() { Hide(); }

void MoveMark::Show() {
  if (!fade) return;
  engine::Tweens::Kill(fade);
  fade->alpha = 1;
}

void MoveMark::FadeOut() {
  if (!fade || !lit()) return;
  engine::Tweens::Kill(fade);
  auto sequence = engine::Tweens::NewSequence();
  sequence->AppendInterval(HOLD_SECONDS);
  sequence->Append(engine::Tweens::Fade(*fade, 0, FADE_SECONDS));
  // Makes the whole sequence, its wait included, one that Kill(fade) in Show and Hide can find.
  sequence->SetTarget(fade);
}

void MoveMark::Hide() {
  if (!fade) return;
  engine::Tweens::Kill(fade);
  fade->alpha = 0;
}

bool MoveMark::lit() const { return fade && fade->alpha > 0; }

}  // namespace rummy
