// Where things are on the screen, for a test that plays through the real input of a browser
// or a window, as a person would: the scene, the dialog in the way with the button that leads
// on, every control offered with its rectangle, and on the table whether the local player may
// act, the hand's cards with a point that reaches each, and how far a held card rides above
// the finger. JSON text; rectangles [left, top, width, height] and points [x, y] in the
// screen's pixels, measured from the top-left corner as a page measures them.
#pragma once

#include <string>

namespace rummy::autoplay {

std::string ScreenGuide();

}  // namespace rummy::autoplay
