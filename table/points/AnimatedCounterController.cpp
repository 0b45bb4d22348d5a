/*
 * Builds a row of digit cells and keeps them in step with `targetValue`. Build lays the cells out
 * from left to right, Start gathers their animators and starts CheckLoop, and the loop calls
 * ShowTarget when the target differs from `_currentValue`. Callers only write `targetValue`; the
 * digits follow at the next check.
 */
#include "table/points/AnimatedCounterController.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {
namespace {

// Room between neighbouring cells, reference pixels.
constexpr float kCellGap = 3;

}  // namespace

AnimatedCounterController& AnimatedCounterController::Build(engine::SceneObject& parent, const std::string& name,
                                                            int digits, float digitWidth, float height,
                                                            float fontSize, engine::Color textColor,
                                                            engine::Color cellColor) {
  engine::RectTransform& root = engine::ui::CreateRect(parent, name);
  root.sizeDelta = {digitWidth * static_cast<float>(digits), height};
  auto& counter = root.object().AddComponent<AnimatedCounterController>();
  // Cells share the counter's width, so that a counter placed larger or smaller keeps its look.
  for (int i = 0; i < digits; ++i) {
    engine::Image& cell = engine::ui::CreatePanel(root.object(), "Cell-" + std::to_string(i), cellColor);
    cell.raycastTarget = false;
    engine::RectTransform& cellRect = engine::ui::Layout(cell);
    // Each cell takes an equal share of the width: with 4 digits, cell 1 spans 0.25 to 0.5. The
    // negative size below then takes the gap off that share.
    cellRect.anchorMin = {static_cast<float>(i) / static_cast<float>(digits), 0};
    cellRect.anchorMax = {static_cast<float>(i + 1) / static_cast<float>(digits), 1};
    cellRect.sizeDelta = {-kCellGap, 0};
    cell.object().AddComponent<engine::RectMask>();
    cell.object().AddComponent<DigitAnimator>();
    engine::Text& digit = engine::ui::CreateText(cell.object(), "Digit", "0", fontSize, textColor);
    digit.bold = true;
    digit.wrap = false;
    engine::ui::Layout(digit).Stretch();
  }
  return counter;
}

void AnimatedCounterController::Start() {
  _currentValue = targetValue;
  _digitAnimators = object().GetComponentsInChildren<DigitAnimator>(true);
  // Build adds the leftmost cell first, while ShowTarget deals out digits from the units up, so
  // the order is turned round once here.
  std::reverse(_digitAnimators.begin(), _digitAnimators.end());
  StartCoroutine(CheckLoop());
}

engine::Routine AnimatedCounterController::CheckLoop() {
  for (;;) {
    if (targetValue != _currentValue) ShowTarget();
    co_await engine::WaitForSeconds(CHECK_INTERVAL);
  }
}

void AnimatedCounterController::ShowTarget() {
  // Points are never negative; the magnitude keeps a stray negative value readable.
  int64_t rest = std::llabs(static_cast<int64_t>(targetValue));
  // On three cells 1234 gives 4, 3, 2 from the right, and 7 gives 7, 0, 0, which reads 007.
  for (DigitAnimator* digit : _digitAnimators) {
    digit->targetValue = static_cast<int32_t>(rest % 10);
    rest /= 10;
  }
  _currentValue = targetValue;
}

}  // namespace rummy
