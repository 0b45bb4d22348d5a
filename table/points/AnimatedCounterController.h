// A points counter made of rolling digits. Whoever wants it to show a value sets
// `targetValue`; the counter compares it with what it shows every 0.33 s, so that changes in
// between are shown as one roll.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "table/points/DigitAnimator.h"

namespace rummy {

class AnimatedCounterController : public engine::Behaviour {
 public:
  static constexpr float CHECK_INTERVAL = 0.33f;

  int32_t targetValue = 0;
  int32_t _currentValue = 0;
  std::vector<DigitAnimator*> _digitAnimators;  // element 0 the rightmost digit

  // A counter element under `parent` with `digits` digit cells side by side, each a masked
  // cell of `cellColor` showing its digit in `textColor`. Place it afterwards with
  // engine::ui::Layout(counter).Place(...).
  static AnimatedCounterController& Build(engine::SceneObject& parent, const std::string& name, int digits,
                                          float digitWidth, float height, float fontSize,
                                          engine::Color textColor, engine::Color cellColor);

 protected:
  void Start() override;

 private:
  engine::Routine CheckLoop();
  // Gives each digit its digit of the target, counted from the right; a value with more
  // digits than the counter shows its lowest ones.
  void ShowTarget();
};

}  // namespace rummy
