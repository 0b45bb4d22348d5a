/*
 * Draws the frame from one generated sprite and fits it around rectangles given in screen pixels.
 * The sprite is built on first use and shared by later marks. A mark starts hidden, and the
 * framing calls all end in FrameScreenRectByPixels, which sizes, places and shows it; hiding it
 * again is left to the caller.
 */
#include "menus/FocusMark.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiBuilder.h"

namespace rummy {
namespace {

// Bands from the outer edge inwards, in screen pixels: dark, white, dark; a pixel of the
// background is left between the frame and what it frames.
constexpr int kOuterDark = 3, kWhite = 5, kInnerDark = 2;
constexpr int kBorder = kOuterDark + kWhite + kInnerDark;
// The extra 1 is the clear pixel: 3 + 5 + 2 + 1 = 11. Changing a band means changing the reach in
// the header too.
static_assert(kBorder + 1 == kFocusFrameReach);

std::shared_ptr<engine::Sprite> FocusFrameSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    const int size = 2 * kBorder + 2;
    std::vector<uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Distance to the nearest edge, 0 on the rim: 0 to 2 are dark, 3 to 7 white, 8 and 9 dark,
        // and 10 stays transparent.
        const int fromEdge = std::min({x, y, size - 1 - x, size - 1 - y});
        if (fromEdge >= kBorder) continue;
        const bool white = fromEdge >= kOuterDark && fromEdge < kOuterDark + kWhite;
        uint8_t* p = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
        p[0] = p[1] = p[2] = white ? 255 : 20;
        p[3] = 255;
      }
    auto made = std::make_shared<engine::Sprite>(size, size, std::move(rgba));
    made->sliceBorder = kBorder;
    return made;
  }();
  return sprite;
}

}  // namespace

engine::RectTransform& BuildFocusMark(engine::SceneObject& parent, const std::string& name) {
  auto& frame = engine::ui::CreateImage(parent, name, engine::Color::White(), FocusFrameSprite());
  // Hits must pass through the frame, or KeyFocus's hit test could find it instead of the control
  // it marks.
  frame.raycastTarget = false;
  frame.object().SetActive(false);
  return engine::ui::Layout(frame);
}

void FrameFocus(engine::RectTransform& mark, engine::Rect screen) {
  FrameScreenRectByPixels(mark, screen, kFocusFrameReach);
}

void FrameScreenRect(engine::RectTransform& mark, engine::Rect screen, float margin) {
  FrameScreenRectByPixels(mark, screen, margin * (mark.pixelScale() > 0 ? mark.pixelScale() : 1));
}

void FrameScreenRectByPixels(engine::RectTransform& mark, engine::Rect screen, float margin) {
  const float scale = mark.pixelScale() > 0 ? mark.pixelScale() : 1;
  // Pixels become reference units: a width of 100 with a margin of 11 at scale 2 gives 122 / 2 =
  // 61.
  mark.sizeDelta = {(screen.width + 2 * margin) / scale, (screen.height + 2 * margin) / scale};
  const engine::Vector2 centre = screen.center();
  mark.SetPosition({centre.x, centre.y, mark.position().z});
  mark.object().SetActive(true);
}

}  // namespace rummy
