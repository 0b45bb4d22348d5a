// Components attach to scene objects. A Behaviour adds the frame-loop steps (start step once,
// every-frame step) and owns timed sequences, which end with it.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace engine {

class SceneObject;

class Component {
 public:
  virtual ~Component() = default;
  SceneObject& object() const { return *object_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active with all its parents.
  bool isActiveAndEnabled() const;

 protected:
  // Runs once when the component has been attached.
  virtual void Awake() {}
  // Runs each time the component becomes active and enabled, and when it stops being so.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  void SetLive(bool live);
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;
  // Starts `routine` at once; it runs to its first wait inside this call.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();
  bool started() const { return started_; }

 protected:
  friend class World;
  virtual void Start() {}
  virtual void Update() {}
  // The run ends (the window was closed, or the game quit) while this behaviour still lives:
  // its last chance to keep what would be lost with it. Scene, store and other behaviours
  // still exist.
  virtual void OnApplicationQuit() {}
  // Behaviours with a negative order take their every-frame step first in each frame, before
  // the start steps of new behaviours (the dispatcher, so that what its actions make starts in
  // the same frame).
  int updateOrder = 0;

 private:
  bool started_ = false;
  std::vector<RoutineHandle> routines_;
};

}  // namespace engine
