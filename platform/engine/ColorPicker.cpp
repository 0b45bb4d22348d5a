/*
 * Builds a saturation/value square, a hue bar and an alpha bar as child objects and keeps the
 * chosen colour as four numbers: hue, saturation, value and alpha. SetColor and pointer input both
 * write those numbers and then call Redraw, which repaints the pictures that depend on them and
 * moves the handles. A press fixes which part the following drags belong to, and Pick turns their
 * positions into numbers. Awake has to run before SetColor or pointer input, which use the parts
 * without checking them. A change raises no event here; callers read color().
 */
#include "platform/engine/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"

namespace engine {
namespace {

constexpr int kSquarePixels = 32;
constexpr int kBarPixels = 64;

// Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128, and 1
// gives 255.5, stored as 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// `index` counts pixels, not bytes: pixel 3 fills bytes 12 to 15. The caller sizes `px` to four
// bytes a pixel.
void Put(std::vector<uint8_t>& px, std::size_t index, Color c) {
  px[index * 4] = Byte(c.r);
  px[index * 4 + 1] = Byte(c.g);
  px[index * 4 + 2] = Byte(c.b);
  px[index * 4 + 3] = Byte(c.a);
}

RectTransform& CreatePart(SceneObject& parent, const char* name, Vector2 min, Vector2 max) {
  auto& o = SceneObject::Create(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = min;
  rect.anchorMax = max;
  rect.sizeDelta = {0, 0};
  return rect;
}

RectTransform& Handle(RectTransform& part) {
  auto& o = SceneObject::Create("Handle", &part.object());
  auto& rect = o.AddComponent<RectTransform>();
  rect.sizeDelta = {18, 18};
  auto& image = o.AddComponent<Image>();
  image.sprite = ui::Handle();
  // The handle lies over its part, so it must not catch the pointer itself.
  image.raycastTarget = false;
  return rect;
}

}  // namespace

// Hue is a turn of the colour circle: negative values count as 0, and 1 wraps to 0, both red. The
// circle has six sectors, in each of which one channel rises or falls while the others stand
// still. For h = 0.25, s = v = 1: h becomes 1.5, sector 1, f = 0.5, so q = 0.5 and p = 0, giving
// (0.5, 1, 0).
Color HsvToRgb(float h, float s, float v, float a) {
  h = std::fmod(std::max(h, 0.0f), 1.0f) * 6.0f;
  const int sector = static_cast<int>(h);
  const float f = h - static_cast<float>(sector);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

// The reverse of HsvToRgb for colours from 0 to 1: (0.5, 1, 0) has d = 1 and green largest, so h =
// (0 - 0.5 + 2) / 6 = 0.25. `h` must hold a value before the call, because a grey does not write
// it.
void RgbToHsv(Color c, float& h, float& s, float& v) {
  const float max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
  const float d = max - min;
  v = max;
  s = max > 0 ? d / max : 0;
  if (d <= 0) return;  // grey: the hue stays as it was
  // With more blue than green the difference is negative; adding 6 before the remainder brings it
  // into range: (1, 0, 0.5) gives 5.5 / 6, about 0.92.
  if (max == c.r)
    h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f) / 6.0f;
  else if (max == c.g)
    h = ((c.b - c.r) / d + 2.0f) / 6.0f;
  else
    h = ((c.r - c.g) / d + 4.0f) / 6.0f;
}

void ColorPicker::Awake() {
  SceneObject& o = object();
  square_ = &CreatePart(o, "SaturationValue", {0, 0.2f}, {0.82f, 1});
  hueBar_ = &CreatePart(o, "Hue", {0.87f, 0.2f}, {1, 1});
  alphaBar_ = &CreatePart(o, "Alpha", {0, 0}, {0.82f, 0.13f});
  squareImage_ = &square_->object().AddComponent<Image>();
  alphaImage_ = &alphaBar_->object().AddComponent<Image>();
  std::vector<uint8_t> hue(kBarPixels * 4);
  for (int i = 0; i < kBarPixels; ++i)  // rows top to bottom: hue 1 at the top
    Put(hue, static_cast<std::size_t>(i), HsvToRgb(1.0f - float(i) / (kBarPixels - 1), 1, 1));
  hueBar_->object().AddComponent<Image>().sprite = std::make_shared<Sprite>(1, kBarPixels, std::move(hue));
  // Blank pictures for now: Redraw fills them with buffers of these same sizes, so both places
  // must use the same constants.
  squareImage_->sprite = std::make_shared<Sprite>(kSquarePixels, kSquarePixels,
                                                  std::vector<uint8_t>(kSquarePixels * kSquarePixels * 4));
  alphaImage_->sprite = std::make_shared<Sprite>(kBarPixels, 1, std::vector<uint8_t>(kBarPixels * 4));
  squareHandle_ = &Handle(*square_);
  hueHandle_ = &Handle(*hueBar_);
  alphaHandle_ = &Handle(*alphaBar_);
  // Comes last, since it writes to the sprites and handles made above.
  Redraw();
}

Color ColorPicker::color() const { return HsvToRgb(hue_, saturation_, value_, alpha_); }

// Black, white or grey leaves hue_ alone, so the square keeps its former hue instead of jumping to
// red.
void ColorPicker::SetColor(Color c) {
  RgbToHsv(c, hue_, saturation_, value_);
  alpha_ = std::clamp(c.a, 0.0f, 1.0f);
  Redraw();
}

void ColorPicker::OnPointerDown(Vector2 p) {
  Selectable::OnPointerDown(p);
  if (square_->worldRect().Contains(p))
    dragging_ = Part::Square;
  else if (hueBar_->worldRect().Contains(p))
    dragging_ = Part::Hue;
  else if (alphaBar_->worldRect().Contains(p))
    dragging_ = Part::Alpha;
  else
    dragging_ = Part::None;
  // A press picks at once, without waiting for a drag. One that misses all three parts leaves
  // Part::None, so drags after it change nothing even when they cross a part.
  Pick(p);
}

void ColorPicker::OnDrag(Vector2 p) { Pick(p); }

void ColorPicker::Pick(Vector2 p) {
  // The position along a part as 0 to 1: x = 150 on a part that starts at 100 and is 200 wide
  // gives 0.25. Clamping lets a drag run past the edge and hold the end value; a part without size
  // gives 0 instead of a division by zero.
  auto fraction = [](float v, float from, float length) {
    return length > 0 ? std::clamp((v - from) / length, 0.0f, 1.0f) : 0.0f;
  };
  switch (dragging_) {
    case Part::Square: {
      const Rect r = square_->worldRect();
      saturation_ = fraction(p.x, r.x, r.width);
      value_ = fraction(p.y, r.y, r.height);
      break;
    }
    case Part::Hue: {
      const Rect r = hueBar_->worldRect();
      // Keeps hue_ below 1, as RgbToHsv does, because HsvToRgb would wrap a full 1 to 0.
      hue_ = std::min(fraction(p.y, r.y, r.height), 0.9999f);
      break;
    }
    case Part::Alpha: {
      const Rect r = alphaBar_->worldRect();
      alpha_ = fraction(p.x, r.x, r.width);
      break;
    }
    case Part::None: return;
  }
  Redraw();
}

void ColorPicker::Redraw() {
  std::vector<uint8_t> square(kSquarePixels * kSquarePixels * 4);
  // Dividing by size - 1 makes the outer pixels reach exactly 0 and 1. Rows run downwards while
  // value grows upwards, so row 0 has value 1 and the top right pixel is the pure hue.
  for (int y = 0; y < kSquarePixels; ++y)
    for (int x = 0; x < kSquarePixels; ++x)
      Put(square, static_cast<std::size_t>(y * kSquarePixels + x),
          HsvToRgb(hue_, float(x) / (kSquarePixels - 1), 1.0f - float(y) / (kSquarePixels - 1)));
  squareImage_->sprite->Replace(std::move(square));
  std::vector<uint8_t> alpha(kBarPixels * 4);
  for (int x = 0; x < kBarPixels; ++x)
    Put(alpha, static_cast<std::size_t>(x), HsvToRgb(hue_, saturation_, value_, float(x) / (kBarPixels - 1)));
  alphaImage_->sprite->Replace(std::move(alpha));
  // Equal minimum and maximum anchors pin a handle to a point of its part, using the same
  // fractions that Pick reads.
  squareHandle_->anchorMin = squareHandle_->anchorMax = {saturation_, value_};
  hueHandle_->anchorMin = hueHandle_->anchorMax = {0.5f, hue_};
  alphaHandle_->anchorMin = alphaHandle_->anchorMax = {alpha_, 0.5f};
}

}  // namespace engine
