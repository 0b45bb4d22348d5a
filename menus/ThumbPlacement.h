// A control's second place, taken where a finger meets the screen (Input::FingerSized): a
// phone's table is too small in physical size for the places made for a mouse. Each frame the
// element takes the place that fits the screen, so that a window shrunk to a phone's size turns
// to the thumb's layout and back, and the desktop window keeps the place it was built with.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class RectTransform;
}

namespace rummy {

class ThumbPlacement : public engine::Behaviour {
 public:
  struct Place {
    engine::Vector2 anchor, offset, size;
  };
  // `element`'s place for a thumb; the place it has now stays its place for a mouse.
  static ThumbPlacement& On(engine::RectTransform& element, Place thumb);

 protected:
  void Update() override;

 private:
  // The element's own layout as built: anchors, offset and size.
  engine::Vector2 mouseAnchorMin_, mouseAnchorMax_, mouseOffset_, mouseSize_;
  Place thumb_{};
};

}  // namespace rummy
