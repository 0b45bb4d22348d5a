/*
 * Runs animations over game time, alone or placed in sequences. Factories build an animation and
 * add it to the current world's TweenManager with the frame number. From a later frame on, the
 * manager's Advance moves its position by dt and calls Seek, which captures the start value once,
 * applies eased progress and reports the end, upon which Finish runs the completion callback. A
 * Sequence overrides Seek to drive its children at their own offsets, and marks them nested so
 * that the manager lets go of them.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// Runs a callback of an animation; a failure is logged and ends that animation only.
bool RunCallback(const std::function<void()>& callback) {
  if (!callback) return true;
  try {
    callback();
    return true;
  } catch (const std::exception& e) {
    zolb::core::Log::Exception(std::string("Animation callback failed: ") + e.what());
  } catch (...) {
    zolb::core::Log::Exception("Animation callback failed with an unknown error");
  }
  return false;
}

void Start(const std::shared_ptr<Tween>& tween) {
  World& world = World::Current();
  world.tweens().Add(tween, world.frameCount());
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2 - t);
  }
  return t;
}

bool Tween::Advance(float dt) {
  if (!active_) return false;
  if (!playing_) return true;
  if (Seek(position_ + dt)) Finish();
  return active_;
}

bool Tween::Seek(float position) {
  position_ = position;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  const float d = duration();
  // A loop count of 0 is treated as one. A duration of 0 ends here at once, even for endless
  // loops, which also keeps the code below from dividing by zero.
  if (d <= 0 || (loops_ >= 0 && position + kTimeEpsilon >= d * std::max(loops_, 1))) {
    // The end of the last repetition; a yoyo ending on a backward run ends at the start.
    const bool endsBackwards = yoyo_ && loops_ > 0 && (loops_ - 1) % 2 == 1;
    Apply(Evaluate(ease_, endsBackwards ? 0.0f : 1.0f));
    return true;
  }
  const int loop = static_cast<int>(std::floor(position / d));
  const float t = (position - static_cast<float>(loop) * d) / d;
  // Time is mirrored before easing, so a backward run retraces the same curve: with d 1 and
  // position 1.25, t is 0.25 and OutQuad is taken at 0.75, giving 0.9375.
  const bool backwards = yoyo_ && loop % 2 == 1;
  Apply(Evaluate(ease_, backwards ? 1 - t : t));
  return false;
}

void Tween::Finish() {
  if (!active_) return;
  // The flags change before the callback, so a Complete or Kill made inside it does nothing more
  // to this animation.
  complete_ = true;
  active_ = false;
  RunCallback(onComplete_);
}

void Tween::Complete() {
  if (!active_) return;
  // The result is not needed: an endless loop of positive length reports no end, so Finish ends it
  // in any case.
  Seek(duration() * std::max(loops_, 1));
  Finish();
}

void Tween::Kill(bool complete) {
  if (complete) Complete();
  active_ = false;
}

void Tween::Restart() {
  const bool wasActive = active_;
  active_ = true;
  complete_ = false;
  playing_ = true;
  // begun_ stays set, so the start value captured the first time is used again.
  if (begun_) Seek(0);
  position_ = 0;
  if (!wasActive && !nested_) Start(shared_from_this());
}

Sequence& Sequence::Insert(float atTime, std::shared_ptr<Tween> tween) {
  // The factories have already added the animation to the manager; this flag makes its Advance
  // skip and drop it.
  tween->nested_ = true;
  // Loops are read now, so set them before inserting: 1 second played twice from 0.5 puts the end
  // at 2.5. An endless child counts as one repetition here, yet keeps the sequence from ending.
  duration_ = std::max(duration_, atTime + tween->duration() * std::max(tween->loops_, 1));
  entries_.push_back({atTime, std::move(tween), nullptr});
  return *this;
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) { return Insert(duration_, std::move(tween)); }

Sequence& Sequence::AppendInterval(float seconds) {
  duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(duration_, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  duration_ = std::max(duration_, atTime);
  entries_.push_back({atTime, nullptr, std::move(callback)});
  return *this;
}

bool Sequence::Seek(float position) {
  position_ = position;
  bool allDone = true;
  // Entries are visited in the order they were added, not by time. One long step can do several
  // things: with a 1 second animation and then a callback at 1, seeking to 1.2 finishes the first
  // and runs the second.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (entry.done) continue;
    if (position + kTimeEpsilon < entry.start) {
      allDone = false;
      continue;
    }
    if (entry.tween) {
      if (!entry.tween->active_ || entry.tween->Seek(position - entry.start)) {
        entry.tween->Finish();
        entry.done = true;
      } else {
        allDone = false;
      }
      continue;
    }
    // A callback waits for everything placed before it.
    if (!allDone) continue;
    // Marked before the call, so that a callback that completes this sequence does not run itself
    // again.
    entry.done = true;
    if (!RunCallback(entries_[i].callback)) {
      Kill();
      return false;
    }
  }
  // The time check keeps a trailing interval: 1 second of animation plus an interval of 0.5 ends
  // at 1.5.
  return allDone && position + kTimeEpsilon >= duration_;
}

void Sequence::Kill(bool complete) {
  // The children are killed afterwards, since the jump to the end needs them active.
  Tween::Kill(complete);
  for (auto& entry : entries_)
    if (entry.tween) entry.tween->Kill();
}

void Sequence::Restart() {
  for (auto& entry : entries_) {
    entry.done = false;
    if (entry.tween) entry.tween->Restart();
  }
  Tween::Restart();
}

void TweenManager::Add(std::shared_ptr<Tween> tween, int64_t frame) {
  running_.push_back({std::move(tween), frame});
}

void TweenManager::Advance(float dt, int64_t frame) {
  // Iterates over a copy, because callbacks may add animations to running_; those wait for a later
  // frame.
  const auto current = running_;
  for (const auto& r : current)
    if (!r.tween->nested() && r.addedFrame < frame) r.tween->Advance(dt);
  std::erase_if(running_, [](const Running& r) { return r.tween->nested() || !r.tween->IsActive(); });
}

bool TweenManager::HasRunning() const {
  return std::any_of(running_.begin(), running_.end(), [](const Running& r) { return r.tween->IsPlaying(); });
}

void TweenManager::KillAll() {
  const auto current = std::move(running_);
  running_.clear();
  for (const auto& r : current) r.tween->Kill();
}

void TweenManager::KillTarget(const void* target, bool complete) {
  const auto current = running_;
  for (const auto& r : current)
    if (r.tween->target() == target) r.tween->Kill(complete);
}

namespace Tweens {
namespace {

// An animation of one value of a scene object, which ends quietly with the object.
template <class Value, class Get, class Set>
std::shared_ptr<Tween> OfObject(SceneObject& object, const void* key, Value target, float duration,
                                Get get, Set set) {
  auto weak = object.weak_from_this();
  // Shared by the two callbacks below: the first stores the start value, the second reads it. Once
  // the object is gone both do nothing, but time runs on and the completion callback still runs.
  auto start = std::make_shared<Value>();
  auto alive = [weak] {
    auto o = weak.lock();
    return o && !o->destroyed() ? o : nullptr;
  };
  auto tween = std::make_shared<ValueTween>(
      duration,
      [alive, start, get] {
        if (auto o = alive()) *start = get(*o);
      },
      [alive, start, target, set](float p) {
        if (auto o = alive()) set(*o, *start, target, p);
      });
  tween->SetTarget(key);
  Start(tween);
  return tween;
}

// Exactly `b` at the end, whatever the rounding on the way.
float Mix(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

}  // namespace

std::shared_ptr<Sequence> NewSequence() {
  // An empty sequence ends at its first Advance, so add its entries in the frame that made it.
  auto sequence = std::make_shared<Sequence>();
  Start(sequence);
  return sequence;
}

std::shared_ptr<Tween> Move(SceneObject& object, Vector3 worldTarget, float duration) {
  return OfObject(
      object, &object, worldTarget, duration, [](SceneObject& o) { return o.position(); },
      [](SceneObject& o, Vector3 a, Vector3 b, float p) { o.SetPosition(Vector3::Lerp(a, b, p)); });
}

std::shared_ptr<Tween> Move(RectTransform& element, Vector3 screenTarget, float duration) {
  // The raw pointer is followed only while the object is alive, so the element must last as long
  // as its object.
  RectTransform* e = &element;
  return OfObject(
      element.object(), &element.object(), screenTarget, duration, [e](SceneObject&) { return e->position(); },
      [e](SceneObject&, Vector3 a, Vector3 b, float p) { e->SetPosition(Vector3::Lerp(a, b, p)); });
}

std::shared_ptr<Tween> LocalMoveY(SceneObject& object, float localY, float duration) {
  return OfObject(
      object, &object, localY, duration, [](SceneObject& o) { return o.localPosition.y; },
      [](SceneObject& o, float a, float b, float p) { o.localPosition.y = Mix(a, b, p); });
}

std::shared_ptr<Tween> Scale(SceneObject& object, Vector3 localTarget, float duration) {
  return OfObject(
      object, &object, localTarget, duration, [](SceneObject& o) { return o.localScale; },
      [](SceneObject& o, Vector3 a, Vector3 b, float p) { o.localScale = Vector3::Lerp(a, b, p); });
}

std::shared_ptr<Tween> ScaleY(SceneObject& object, float localY, float duration) {
  return OfObject(
      object, &object, localY, duration, [](SceneObject& o) { return o.localScale.y; },
      [](SceneObject& o, float a, float b, float p) { o.localScale.y = Mix(a, b, p); });
}

std::shared_ptr<Tween> Fade(CanvasGroup& group, float alpha, float duration) {
  // Keyed by the component and not by its object, so Kill needs this same pointer.
  CanvasGroup* g = &group;
  return OfObject(
      group.object(), g, alpha, duration, [g](SceneObject&) { return g->alpha; },
      [g](SceneObject&, float a, float b, float p) { g->alpha = Mix(a, b, p); });
}

std::shared_ptr<Tween> Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return OfObject(
      graphic.object(), g, alpha, duration, [g](SceneObject&) { return g->color.a; },
      [g](SceneObject&, float a, float b, float p) { g->color.a = Mix(a, b, p); });
}

std::shared_ptr<Tween> Fade(SpriteRenderer& sprite, float alpha, float duration) {
  SpriteRenderer* s = &sprite;
  return OfObject(
      sprite.object(), s, alpha, duration, [s](SceneObject&) { return s->color.a; },
      [s](SceneObject&, float a, float b, float p) { s->color.a = Mix(a, b, p); });
}

std::shared_ptr<Tween> To(std::function<float()> get, std::function<void(float)> set, float target,
                          float duration, const void* key) {
  // No object is watched here: whatever get and set use must outlive the animation, or the
  // animation must be killed by its key first.
  auto start = std::make_shared<float>();
  auto tween = std::make_shared<ValueTween>(
      duration, [start, get] { *start = get(); },
      [start, set, target](float p) { set(Mix(*start, target, p)); });
  tween->SetTarget(key);
  Start(tween);
  return tween;
}

void Kill(const void* target, bool complete) { World::Current().tweens().KillTarget(target, complete); }

}  // namespace Tweens

}  // namespace engine
