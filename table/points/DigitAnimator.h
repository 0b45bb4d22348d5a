// One rolling digit of a points counter. The digit's cell (an interface element with a
// RectMask) holds a column of ten texts stacked upwards, element k showing the shown digit
// plus k; a roll scrolls the column down until the element with the new digit sits in the
// cell. Digits always roll forward, from 9 over to 0.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

namespace rummy {

class DigitAnimator : public engine::Behaviour {
 public:
  float animationDuration = 1.0f;
  int32_t targetValue = 0;
  int32_t _currentValue = 0;
  std::array<engine::Text*, 10> _elements{};
  bool animating = false;

  // Rolls forward from digit `from` to digit `to` in `animationDuration` seconds.
  void Animate(int32_t from, int32_t to);

 protected:
  // Builds the column from the first text below the animator.
  void Start() override;
  // Starts a roll to the target unless one is running; a target set during a roll is rolled
  // to once that roll has ended.
  void Update() override;

 private:
  std::shared_ptr<engine::Sequence> _roll;
};

// A new interface text as the last child of `parent`, with the rectangle, local position and
// scale, and the look (text, font, colour) of `original`.
engine::Text& CopyTextElement(const engine::Text& original, engine::SceneObject& parent, const std::string& name);

}  // namespace rummy
