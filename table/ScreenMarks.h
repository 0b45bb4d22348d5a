// Frames laid around things on the screen: the marks of the keyboard's choice and of the hint.
#pragma once

#include "platform/engine/Canvas.h"

namespace rummy {

class CardController;

// Shows `mark` (an interface frame) around a rectangle in screen pixels, `margin` reference
// pixels outside it.
void FrameScreenRect(engine::RectTransform& mark, engine::Rect screen, float margin = 6);
// The card's rectangle on the screen.
engine::Rect ScreenRectOf(const CardController& card);

}  // namespace rummy
