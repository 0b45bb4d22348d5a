// The screen canvas: interface elements laid out in screen pixels (origin bottom-left, y up).
// Each element has a RectTransform: anchors inside its parent's rectangle, a pivot, an offset
// and a size in reference pixels; its object's local position moves it further (in reference
// pixels), so that animations of local positions move interface elements too. The Canvas scales reference pixels to the window so that a
// layout made for 1280x720 fills any window size.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace engine {

class Canvas : public Component {
 public:
  float referenceWidth = 1280, referenceHeight = 720;
  // A canvas behind the world is drawn before the world's sprites (a table's mats and slot
  // outlines under the cards) and takes no pointer input, so it never hides a world collider.
  bool behindWorld = false;
  // A canvas that keeps clear of the safe-area insets (a phone's notch and rounded corners)
  // lays its interface out in the screen less those edges.
  bool keepsClearOfInsets = false;
  // Reference pixels to screen pixels: the layout keeps its proportions and fits the window.
  float scaleFactor() const;
  Rect screenRect() const;
  // The screen less the safe-area insets, in pixels.
  static Rect SafeScreenRect();
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;  // pivot offset from the anchor point, reference pixels
  Vector2 sizeDelta{100, 100};  // size beyond the anchors' span, reference pixels

  // Fills the parent rectangle, inset by `inset` reference pixels on each side.
  void Stretch(float inset = 0);
  // A fixed-size rectangle at relative `anchor` of the parent, offset by `offset`.
  void Place(Vector2 anchor, Vector2 offset, Vector2 size);

  // The element's rectangle in screen pixels, including the scales of it and its parents.
  Rect worldRect() const;
  // The pivot in screen pixels.
  Vector3 position() const;
  // Moves the element (through its object's local position) so that its pivot is at this
  // screen point.
  void SetPosition(Vector3 screen);
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels (z = 0).
  std::array<Vector3, 4> GetWorldCorners() const;
  // Reference pixels to screen pixels for this element (canvas scale times parent scales).
  float pixelScale() const;
  Canvas* canvas() const;

  // The rectangle (as worldRect) and the scale (as pixelScale) together.
  struct Layout {
    Rect rect;
    Vector2 scale;
  };
  Layout ComputeLayout() const;
  // The same, given the layout of the parent's RectTransform: a walk down the tree computes
  // each element's layout once instead of once per level above it.
  Layout ComputeLayout(const Layout& parent) const;
};

// Opacity and interactable flag for an element and everything below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips the drawing (and hit testing) of its descendants to its rectangle.
class RectMask : public Component {};

// Something drawn on the canvas with a colour; raycast targets take pointer hits.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  RectTransform& rectTransform() const;
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;  // none draws a plain rectangle
  bool preserveAspect = false;
};

// A text drawn in its rectangle at `fontSize`, or smaller where it would not fit there: lines
// break between words (when it wraps) and at its own line breaks, never inside a word, and
// the font shrinks until every line fits the width and all of them the height (TextFit.h).
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; color = Color::Black(); }
  std::string text;  // UTF-8
  float fontSize = 28;  // reference pixels
  bool bold = false;
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;

  // Where a finger meets the screen (Input::FingerSized) a text grows to this many points
  // where its box has room: a phone's small table would otherwise shrink its captions out of
  // reading.
  static constexpr float kReadablePoints = 12;
  // The pixel sizes the text is fitted between at `scale` screen pixels a reference pixel: its
  // font size (at least kReadablePoints where a finger meets the screen), down to half of its
  // font size at the most (SmallestFittedSize).
  struct PixelSizes {
    int largest, smallest;
  };
  PixelSizes FittingSizes(float scale) const;
};

}  // namespace engine
