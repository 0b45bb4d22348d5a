// The game's icon: a card back and the joker card in a fan, drawn from the table's own card art
// on a transparent square. The window shows it, and rummy-icon writes it for the desktop and
// the web page.
#pragma once

#include "platform/sdl/Application.h"

namespace rummy {

// The icon, `size` x `size` pixels.
engine::Picture DrawGameIcon(int size);

// The icon for a phone's home screen, which cuts it to a shape of its own: opaque, on
// `background`, the fan kept within the central circle every shape keeps.
engine::Picture DrawMaskableGameIcon(int size, engine::Color background);

}  // namespace rummy
