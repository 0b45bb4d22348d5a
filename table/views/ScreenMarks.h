// Frames laid around things on the screen: the marks of the keyboard's choice and of the hint.
#pragma once

#include "menus/FocusMark.h"
#include "platform/engine/Canvas.h"

namespace rummy {

class CardController;

// The card's rectangle on the screen.
engine::Rect ScreenRectOf(const CardController& card);

}  // namespace rummy
