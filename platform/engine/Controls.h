// Interactive interface elements: buttons with hover and pressed looks, sliders, a colour
// picker and plain tap areas. The input routing of the world calls the pointer handlers of the
// topmost interactable element under the pointer.
#pragma once

#include <memory>

#include "platform/engine/Canvas.h"
#include "platform/engine/Event.h"

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(Vector2) {}
  virtual void OnDrag(Vector2) {}
  // `inside`: the pointer was released over the element it went down on, that is, a tap.
  virtual void OnPointerUp(Vector2, bool /*inside*/) {}
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Looks by state: tints multiplied into the target graphic's colour and optional sprites
  // that replace the target's sprite while hovered or pressed.
  Color normalColor = Color::White();
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  std::shared_ptr<Sprite> hoverSprite, pressedSprite;
  Graphic* targetGraphic = nullptr;

  // Its own flag and those of the canvas groups above it.
  bool IsInteractable() const;
  SelectionState state() const;
  Color currentTint() const;
  std::shared_ptr<Sprite> currentSprite() const;  // none: the graphic's own

  void OnPointerDown(Vector2) override;
  void OnPointerUp(Vector2, bool) override;

 private:
  friend class Input;
  bool hovered_ = false, pressed_ = false;
};

class Button : public Selectable {
 public:
  Event<> onClick;
  void OnPointerUp(Vector2 p, bool inside) override;
};

// A horizontal slider. Its value moves with the pointer over the slider's rectangle; the
// handle and fill children (set by the builder) follow the value.
class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); raises onValueChanged when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;

  void OnPointerDown(Vector2 p) override;
  void OnDrag(Vector2 p) override;

 private:
  float Clamp(float value) const;
  void UpdateVisuals();
  void SetFromPointer(Vector2 p);
  float value_ = 0;
};

// A tap target without looks: raises onTap with the screen position.
class TapArea : public Selectable {
 public:
  Event<Vector2> onTap;
  void OnPointerUp(Vector2 p, bool inside) override;
};

}  // namespace engine
