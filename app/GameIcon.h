// The game's icon: a card back and the joker card in a fan, drawn from the table's own card art
// on a transparent square. The window shows it, and rummy-icon writes it for the desktop.
#pragma once

#include "platform/sdl/Application.h"

namespace rummy {

// The icon, `size` x `size` pixels.
engine::Picture DrawGameIcon(int size);

}  // namespace rummy
