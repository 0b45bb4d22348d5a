#include "table/points/DigitAnimator.h"

#include <algorithm>
#include <cstdlib>

#include "core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {
namespace {

std::string DigitText(int32_t value) { return std::to_string((value % 10 + 10) % 10); }

// Height of `rect` in the units in which the children of `container` are moved by their local
// positions (reference pixels as `container` scales them), so that the column lines up
// whatever the window size is.
float LocalHeight(const engine::RectTransform& rect, const engine::RectTransform& container) {
  const float parentScale = container.pixelScale();
  if (parentScale <= 0) return rect.sizeDelta.y * rect.object().localScale.y;  // no window yet
  return rect.worldRect().height / parentScale;
}

}  // namespace

engine::Text& CopyTextElement(const engine::Text& original, engine::SceneObject& parent, const std::string& name) {
  const engine::RectTransform& from = engine::ui::Layout(original);
  engine::RectTransform& to = engine::ui::CreateRect(parent, name);
  to.anchorMin = from.anchorMin;
  to.anchorMax = from.anchorMax;
  to.pivot = from.pivot;
  to.anchoredPosition = from.anchoredPosition;
  to.sizeDelta = from.sizeDelta;
  to.object().localPosition = from.object().localPosition;
  to.object().localScale = from.object().localScale;
  auto& text = to.object().AddComponent<engine::Text>();
  text.text = original.text;
  text.fontSize = original.fontSize;
  text.color = original.color;
  text.bold = original.bold;
  text.alignment = original.alignment;
  text.wrap = original.wrap;
  text.raycastTarget = original.raycastTarget;
  return text;
}

void DigitAnimator::Start() {
  const auto texts = object().GetComponentsInChildren<engine::Text>(true);
  if (texts.empty()) {
    zolb::core::Log::Exception("DigitAnimator " + object().name + " has no text to roll");
    SetEnabled(false);
    return;
  }
  _currentValue = targetValue;
  engine::Text& first = *texts.front();
  first.object().name = "Digit-0";
  // "0" in a fresh scene; a digit given a target before the start shows that digit at once.
  first.text = DigitText(_currentValue);
  _elements[0] = &first;
  // The column's rows are as high as the cell, in the units of the cell's children.
  const engine::RectTransform& cell = engine::ui::Layout(*this);
  const float rowHeight = LocalHeight(cell, cell);
  for (int k = 1; k < 10; ++k) {
    engine::Text& copy = CopyTextElement(first, object(), "digit-" + std::to_string(k));
    copy.text = DigitText(_currentValue + k);
    copy.object().SetSiblingIndex(0);
    copy.object().localPosition = {0, rowHeight * static_cast<float>(k), 0};
    _elements[static_cast<std::size_t>(k)] = &copy;
  }
}

void DigitAnimator::Update() {
  if (animating) return;
  targetValue = std::min(9, std::abs(targetValue));
  if (targetValue != _currentValue) Animate(_currentValue, targetValue);
}

void DigitAnimator::Animate(int32_t from, int32_t to) {
  if (_roll) _roll->Kill();
  animating = true;
  const int32_t steps = to - from + (to < from ? 10 : 0);
  const engine::RectTransform& cell = engine::ui::Layout(*this);
  _roll = engine::Tweens::NewSequence();
  for (int k = 0; k < 10; ++k) {
    engine::Text& element = *_elements[static_cast<std::size_t>(k)];
    const float h = LocalHeight(engine::ui::Layout(element), cell);
    element.text = DigitText(from + k);
    element.object().localPosition = {0, h * static_cast<float>(k), element.object().localPosition.z};
    if (k <= steps)
      _roll->Insert(0, engine::Tweens::LocalMoveY(element.object(), -h * static_cast<float>(steps - k),
                                                  animationDuration));
  }
  // The roll may outlive the animator (a scene change); it then ends without touching it.
  _roll->AppendCallback([this, cellObject = object().weak_from_this(), to] {
    if (auto alive = cellObject.lock(); !alive || alive->destroyed()) return;
    _currentValue = to;
    animating = false;
  });
}

}  // namespace rummy
