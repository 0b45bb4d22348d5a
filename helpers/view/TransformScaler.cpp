/*
 * Watches a flag through a two-state switch and turns each change into a scale animation. ScaleTo
 * replaces the running coroutine, so two animations never write the scale at once.
 */
#include "helpers/view/TransformScaler.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace {

// Linear, no easing; the first step runs at once so the start scale shows in this frame.
engine::Routine Scale(engine::SceneObject& object, engine::Vector3 target, float duration) {
  const double start = engine::Time::time();
  const engine::Vector3 from = object.localScale;
  // Handled apart because the division below needs a positive duration.
  if (duration <= 0) {
    object.localScale = target;
    co_return;
  }
  for (;;) {
    const double now = engine::Time::time();
    if (now - duration >= start - engine::kTimeEpsilon) {
      object.localScale = target;
      co_return;
    }
    // The share of time elapsed: 0.1 s into 0.4 s gives 0.25, a quarter of the way from the
    // starting scale.
    const float t = std::clamp(static_cast<float>((now - start) / duration), 0.0f, 1.0f);
    object.localScale = engine::Vector3::Lerp(from, target, t);
    co_await engine::NextFrame();
  }
}

}  // namespace

void TransformScaler::Maximize() { ScaleTo({1, 1, object().localScale.z}, maximizeDuation); }

void TransformScaler::Minimize() { ScaleTo({0, 0, object().localScale.z}, minimizeDuation); }

void TransformScaler::ScaleTo(engine::Vector3 scale, float duration) {
  StopCoroutine(_scaling);
  _targetX = scale.x;
  _scaling = StartCoroutine(Scale(object(), scale, duration));
}

void TransformScaler::Update() {
  // The switch begins with the flag's present value, so the first frame starts no animation.
  if (!_state) _state.emplace(maximize, [this] { Maximize(); }, [this] { Minimize(); });
  _state->SetState(maximize);
}
