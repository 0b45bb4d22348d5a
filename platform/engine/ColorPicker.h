// A colour picker of our own: a saturation/value square for the current hue, a hue bar and an
// alpha bar. Its colour can be read and set; dragging on any of the three parts changes it.
#pragma once

#include <memory>

#include "platform/engine/Controls.h"

namespace engine {

class ColorPicker : public Selectable {
 public:
  Color color() const;
  void SetColor(Color color);

  void OnPointerDown(Vector2 p) override;
  void OnDrag(Vector2 p) override;

 protected:
  void Awake() override;

 private:
  enum class Part { None, Square, Hue, Alpha };
  void Pick(Vector2 p);
  void Redraw();
  RectTransform* square_ = nullptr;
  RectTransform* hueBar_ = nullptr;
  RectTransform* alphaBar_ = nullptr;
  RectTransform* squareHandle_ = nullptr;
  RectTransform* hueHandle_ = nullptr;
  RectTransform* alphaHandle_ = nullptr;
  Image* squareImage_ = nullptr;
  Image* alphaImage_ = nullptr;
  Part dragging_ = Part::None;
  float hue_ = 0, saturation_ = 0, value_ = 0, alpha_ = 1;
};

Color HsvToRgb(float h, float s, float v, float a = 1);
void RgbToHsv(Color c, float& h, float& s, float& v);

}  // namespace engine
