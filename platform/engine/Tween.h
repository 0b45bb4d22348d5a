// Our tween module: animations of a value over game time (move, scale, fade, local y, any
// setter), linear or eased, optionally looping back and forth without end, and sequences that
// place animations at time offsets, append intervals and callbacks, and can be waited for.
// Animations start playing in the frame after they were made; the world advances them once
// per frame after the timed sequences.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class SceneObject;
class Graphic;
class CanvasGroup;
class SpriteRenderer;
class RectTransform;

// OutQuad is the default easing of every animation, as in the tween libraries the scenes
// were designed with.
enum class Ease { Linear, OutQuad };
float Evaluate(Ease ease, float t);

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
  // `loops` < 0: without end. Yoyo runs every second repetition backwards.
  Tween& SetLoops(int loops, bool yoyo) { loops_ = loops; yoyo_ = yoyo; return *this; }
  Tween& OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); return *this; }
  // Keyed by target so that all animations of one thing can be stopped together.
  Tween& SetTarget(const void* target) { target_ = target; return *this; }
  const void* target() const { return target_; }

  // Length of one repetition.
  virtual float duration() const { return duration_; }
  bool IsActive() const { return active_; }
  bool IsComplete() const { return complete_; }
  bool IsPlaying() const { return active_ && playing_; }

  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }
  // Back to the start values, then playing again from the beginning.
  virtual void Restart();
  // Back to the start values, paused until Play.
  void Rewind() {
    Restart();
    Pause();
  }
  // Jumps to the end (the end of the first repetition of an endless loop), runs the
  // completion and ends the animation.
  void Complete();
  // Ends the animation where it is; `complete` first jumps to the end as Complete does.
  virtual void Kill(bool complete = false);

  // Advances by `dt` seconds; false once the animation has ended.
  bool Advance(float dt);
  bool nested() const { return nested_; }

 protected:
  explicit Tween(float duration) : duration_(duration) {}
  // Called once when the animation starts (captures start values), then with the eased
  // progress 0..1.
  virtual void Begin() {}
  virtual void Apply(float progress) = 0;
  // Moves the animation to `position` seconds from its start; returns true when it has reached
  // its end. Sequences override it to drive their children.
  virtual bool Seek(float position);
  void Finish();
  float duration_;

 private:
  friend class Sequence;
  Ease ease_ = Ease::OutQuad;
  int loops_ = 1;
  bool yoyo_ = false;
  bool active_ = true, playing_ = true, begun_ = false, complete_ = false, nested_ = false;
  float position_ = 0;
  const void* target_ = nullptr;
  std::function<void()> onComplete_;
};

// An animation of any value through a setter; `begin` captures the start value.
class ValueTween : public Tween {
 public:
  ValueTween(float duration, std::function<void()> begin, std::function<void(float)> apply)
      : Tween(duration), begin_(std::move(begin)), apply_(std::move(apply)) {}

 protected:
  void Begin() override { if (begin_) begin_(); }
  void Apply(float progress) override { apply_(progress); }

 private:
  std::function<void()> begin_;
  std::function<void(float)> apply_;
};

// Animations placed on one time line. Inserted animations run side by side from their offset;
// Append places after the current end; callbacks run when the time line reaches them, in the
// order they were added, once every animation placed before them has finished.
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) {}
  Sequence& Insert(float atTime, std::shared_ptr<Tween> tween);
  Sequence& Append(std::shared_ptr<Tween> tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);
  float duration() const override { return duration_; }
  void Restart() override;
  // Ends the animations placed in it too, so that nobody waits for them.
  void Kill(bool complete = false) override;

 protected:
  void Apply(float) override {}
  bool Seek(float position) override;

 private:
  struct Entry {
    float start;
    std::shared_ptr<Tween> tween;      // or
    std::function<void()> callback;    // run once when reached
    bool done = false;
  };
  std::vector<Entry> entries_;
};

// The running animations of the world.
class TweenManager {
 public:
  void Add(std::shared_ptr<Tween> tween, int64_t frame);
  // Advances every animation made before `frame` by `dt`.
  void Advance(float dt, int64_t frame);
  // Stops every animation with this target; `complete` jumps them to their end first.
  void KillTarget(const void* target, bool complete = false);
  // Stops every animation without completing it: their callbacks never run.
  void KillAll();
  // Whether an animation is playing: the next frames move something.
  bool HasRunning() const;

 private:
  struct Running {
    std::shared_ptr<Tween> tween;
    int64_t addedFrame;
  };
  std::vector<Running> running_;
};

// Factories: each makes an animation and starts it in the world's manager. The target is
// held weakly: an animation of a destroyed object ends quietly.
namespace Tweens {
std::shared_ptr<Sequence> NewSequence();
std::shared_ptr<Tween> Move(SceneObject& object, Vector3 worldTarget, float duration);
// An interface element to a screen point (its pivot, in pixels).
std::shared_ptr<Tween> Move(RectTransform& element, Vector3 screenTarget, float duration);
std::shared_ptr<Tween> LocalMoveY(SceneObject& object, float localY, float duration);
std::shared_ptr<Tween> Scale(SceneObject& object, Vector3 localTarget, float duration);
std::shared_ptr<Tween> ScaleY(SceneObject& object, float localY, float duration);
std::shared_ptr<Tween> Fade(CanvasGroup& group, float alpha, float duration);
std::shared_ptr<Tween> Fade(Graphic& graphic, float alpha, float duration);
std::shared_ptr<Tween> Fade(SpriteRenderer& sprite, float alpha, float duration);
std::shared_ptr<Tween> To(std::function<float()> get, std::function<void(float)> set, float target,
                          float duration, const void* target_key = nullptr);
void Kill(const void* target, bool complete = false);
}  // namespace Tweens

}  // namespace engine
