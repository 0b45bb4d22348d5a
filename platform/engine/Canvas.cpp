/*
 * Works out where interface elements lie on the screen. A layout is a pixel rectangle plus a
 * scale, computed from the parent's layout down, with a Canvas starting afresh from the screen.
 * Nothing is cached: positions, corners and scales are computed anew on each call, so changes to
 * anchors or local transforms show at once. Text sizes are derived here from the same scale.
 */
#include "platform/engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextFit.h"
#include "platform/engine/World.h"

namespace engine {

float Canvas::scaleFactor() const {
  const Rect screen = screenRect();
  // The smaller ratio makes the whole reference layout fit: 1920x720 against 1280x720 gives
  // min(1.5, 1) = 1, leaving spare width.
  return std::min(screen.width / referenceWidth, screen.height / referenceHeight);
}

Rect Canvas::screenRect() const {
  if (keepsClearOfInsets) return SafeScreenRect();
  const World& w = World::Current();
  return {0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())};
}

Rect Canvas::SafeScreenRect() {
  const World& w = World::Current();
  const ScreenFacts& s = Device::screen();
  // At least one pixel each way, so insets larger than the window cannot make the size, and with
  // it the scale factor, zero or negative.
  return {s.safeLeft, s.safeBottom, std::max(1.0f, static_cast<float>(w.screenWidth()) - s.safeLeft - s.safeRight),
          std::max(1.0f, static_cast<float>(w.screenHeight()) - s.safeTop - s.safeBottom)};
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  // With the anchors on the parent's corners, sizeDelta is added to its full size: an inset of 10
  // makes a 200-wide parent's child 180 wide at scale 1.
  sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vector2 anchor, Vector2 offset, Vector2 size) {
  // Equal anchors span nothing, so sizeDelta alone gives the size.
  anchorMin = anchorMax = anchor;
  anchoredPosition = offset;
  sizeDelta = size;
}

// Climbs to the root by recursion. An object whose direct parent has no RectTransform is laid out
// against the full screen at scale 1, even if one exists higher up.
RectTransform::Layout RectTransform::ComputeLayout() const {
  SceneObject* parentObject = object().parent();
  RectTransform* parent = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
  const World& w = World::Current();
  return ComputeLayout(parent ? parent->ComputeLayout()
                              : Layout{{0, 0, float(w.screenWidth()), float(w.screenHeight())}, {1, 1}});
}

RectTransform::Layout RectTransform::ComputeLayout(const Layout& p) const {
  // A canvas takes its rectangle from the screen and ignores the parent layout, its own anchors
  // and its local scale.
  if (auto* c = object().GetComponent<Canvas>()) return {c->screenRect(), {c->scaleFactor(), c->scaleFactor()}};
  const Vector3 s = object().localScale;
  const Vector2 amin{p.rect.x + anchorMin.x * p.rect.width, p.rect.y + anchorMin.y * p.rect.height};
  const Vector2 amax{p.rect.x + anchorMax.x * p.rect.width, p.rect.y + anchorMax.y * p.rect.height};
  const Vector2 span = amax - amin;
  // Only sizeDelta is multiplied by the parent's scale, since the span is already in pixels. A
  // negative result becomes zero.
  const Vector2 size{std::max(0.0f, (span.x + sizeDelta.x * p.scale.x) * s.x),
                     std::max(0.0f, (span.y + sizeDelta.y * p.scale.y) * s.y)};
  const Vector3 moved = object().localPosition;
  // The pivot is found without the element's own scale, so scaling grows the element around it.
  // With the pivot in the middle at x = 640, a width of 100 starts at 590, and at local scale 2 it
  // starts at 540.
  const Vector2 pivotAt{amin.x + span.x * pivot.x + (anchoredPosition.x + moved.x) * p.scale.x,
                        amin.y + span.y * pivot.y + (anchoredPosition.y + moved.y) * p.scale.y};
  return {{pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y},
          {p.scale.x * s.x, p.scale.y * s.y}};
}

Rect RectTransform::worldRect() const { return ComputeLayout().rect; }

float RectTransform::pixelScale() const { return ComputeLayout().scale.y; }

Vector3 RectTransform::position() const {
  const Rect r = worldRect();
  return {r.x + pivot.x * r.width, r.y + pivot.y * r.height, object().position().z};
}

void RectTransform::SetPosition(Vector3 screen) {
  // The pivot moves linearly with the local position, by the parent's scale; the element's own
  // scale does not matter, so that a shrunk element can be placed before it grows.
  if (object().GetComponent<Canvas>()) return;
  // Works by difference, so anchors and anchoredPosition stay as they are: 30 pixels to go at a
  // parent scale of 1.5 adds 20 to the local position. An axis whose parent scale is 0 is skipped,
  // as it cannot be divided by.
  const Vector3 now = position();
  SceneObject* parentObject = object().parent();
  const RectTransform* parent = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
  const Vector2 k = parent ? parent->ComputeLayout().scale : Vector2{1, 1};
  if (k.x != 0) object().localPosition.x += (screen.x - now.x) / k.x;
  if (k.y != 0) object().localPosition.y += (screen.y - now.y) / k.y;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = worldRect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.y, 0}};
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

Text::PixelSizes Text::FittingSizes(float scale) const {
  // A font size of 28 at scale 0.5 gives 14 pixels. The smallest size is taken from this value,
  // before the finger-sized minimum can raise the largest: 12 points at 2 pixels a point would
  // make that 24.
  const int size = static_cast<int>(std::lround(fontSize * scale));
  PixelSizes sizes{size, SmallestFittedSize(size)};
  // A box too small for the readable size still holds its text whole, shrunk as before.
  if (Input::FingerSized())
    sizes.largest = std::max(sizes.largest, static_cast<int>(std::ceil(kReadablePoints * Device::screen().pixelsPerPoint)));
  return sizes;
}

// Throws when the element has no RectTransform, so callers can use the reference without a check.
RectTransform& Graphic::rectTransform() const {
  auto* rect = object().GetComponent<RectTransform>();
  if (!rect) throw std::logic_error("interface element " + object().name + " has no RectTransform");
  return *rect;
}

}  // namespace engine
