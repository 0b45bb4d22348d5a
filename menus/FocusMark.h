// The frame that shows what the keyboard has chosen: a white band between two dark ones, so
// that it stands out on the dark cloth, on light panels and cards, and beside the gold and
// blue frames of the table's other marks.
#pragma once

#include <string>

#include "platform/engine/Canvas.h"

namespace rummy {

// Screen pixels from the framed rectangle to the focus frame's outer edge: the frame lies wholly
// outside what it frames, and other frames drawn farther out keep clear of it.
inline constexpr float kFocusFrameReach = 11;

// A hidden focus frame under `parent`; show it with FrameFocus.
engine::RectTransform& BuildFocusMark(engine::SceneObject& parent, const std::string& name);
// Shows the focus frame `mark` around a rectangle in screen pixels.
void FrameFocus(engine::RectTransform& mark, engine::Rect screen);

// Shows `mark` (an interface frame) around a rectangle in screen pixels, `margin` reference
// pixels outside it.
void FrameScreenRect(engine::RectTransform& mark, engine::Rect screen, float margin = 6);
// The same with the margin in screen pixels.
void FrameScreenRectByPixels(engine::RectTransform& mark, engine::Rect screen, float margin);

}  // namespace rummy
