// An animation that belongs to a scene object, set up with the scene (a highlight's endless
// pulse, a button's bounce) and rewound and replayed by code.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

namespace engine {

class TweenAnimation : public Behaviour {
 public:
  // Makes the animation for the object; called once, on the first play.
  std::function<std::shared_ptr<Tween>(SceneObject&)> make;
  bool autoPlay = false;

  void Rewind();
  void Play();
  void Restart() {
    Rewind();
    Play();
  }
  const std::shared_ptr<Tween>& tween() const { return tween_; }

 protected:
  void Start() override {
    if (autoPlay) Play();
  }

 private:
  std::shared_ptr<Tween> tween_;
};

}  // namespace engine
