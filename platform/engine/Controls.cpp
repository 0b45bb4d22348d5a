/*
 * Derives the look of interactive elements from their flags and turns pointer calls into clicks,
 * taps and slider values. The derived controls call Selectable's handler first, so the pressed
 * flag is up to date before they act. Slider values pass through Clamp before they are stored and
 * shown.
 */
#include "platform/engine/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the element's own object; one blocking group anywhere up to the root is
  // enough.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

// The order is the precedence: disabled hides a press, and a press hides hovering.
SelectionState Selectable::state() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::currentTint() const {
  switch (state()) {
    case SelectionState::Normal: return normalColor;
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Disabled: return disabledColor;
  }
  return normalColor;
}

std::shared_ptr<Sprite> Selectable::currentSprite() const {
  switch (state()) {
    case SelectionState::Pressed: return pressedSprite ? pressedSprite : hoverSprite;
    case SelectionState::Highlighted: return hoverSprite;
    default: return nullptr;
  }
}

void Selectable::OnPointerDown(Vector2) { pressed_ = true; }
void Selectable::OnPointerUp(Vector2, bool) { pressed_ = false; }

void Button::OnPointerUp(Vector2 p, bool inside) {
  Selectable::OnPointerUp(p, inside);
  // Checked again on release, since the button may have been disabled while it was held down.
  if (inside && IsInteractable()) onClick.Invoke();
}

void TapArea::OnPointerUp(Vector2 p, bool inside) {
  Selectable::OnPointerUp(p, inside);
  if (inside && IsInteractable()) onTap.Invoke(p);
}

// std::clamp needs its limits in order, so a reversed slider (minValue 10, maxValue 0) is clamped
// to 0 to 10 as well.
float Slider::Clamp(float v) const {
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  const bool changed = clamped != value_;
  // Stored and shown before the event, so listeners see the new state. Comparing the clamped value
  // keeps a drag beyond the end from raising the event again and again.
  value_ = clamped;
  UpdateVisuals();
  if (changed) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (fillRect) fillRect->anchorMax.x = n;
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = n;
}

void Slider::SetFromPointer(Vector2 p) {
  auto* rect = object().GetComponent<RectTransform>();
  if (!rect) return;
  const Rect r = rect->worldRect();
  if (r.width <= 0) return;
  // On a slider from x = 100 to 300 with values 0 to 10, x = 150 gives t = 0.25 and the value 2.5,
  // or 3 with whole numbers.
  const float t = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(Vector2 p) {
  Selectable::OnPointerDown(p);
  SetFromPointer(p);
}

void Slider::OnDrag(Vector2 p) { SetFromPointer(p); }

}  // namespace engine
