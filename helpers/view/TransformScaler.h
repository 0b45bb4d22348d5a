// Makes an element appear by growing its scale from nothing to full size and disappear by
// shrinking it, each in a short linear animation; the `maximize` flag is watched every frame.
#pragma once

#include <optional>

#include "helpers/view/BooleanStateMachine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class TransformScaler : public engine::Behaviour {
 public:
  float maximizeDuation = 0.33f;
  float minimizeDuation = 0.33f;
  bool maximize = false;

  void Maximize();
  void Minimize();
  // Cancels a running scale animation and starts this one from the current scale.
  void ScaleTo(engine::Vector3 scale, float duration);
  // Shown or growing: the last scale asked for is not nothing.
  bool Offered() const { return _targetX > 0; }

 protected:
  void Update() override;

 private:
  std::optional<BooleanStateMachine> _state;
  engine::RoutineHandle _scaling;
  float _targetX = 0;
};
