// Pictures of the table itself, made by code: the hollow frames of the highlights and the pile
// places. (The cards' own pictures are in CardArt.)
#pragma once

#include <memory>

#include "platform/engine/Sprite.h"

namespace rummy::TableArt {

// A white frame with rounded corners and a transparent middle, drawn sliced so that it keeps
// its line width when stretched; tint it with the image colour.
std::shared_ptr<engine::Sprite> Frame(int radius, int thickness);
// A laurel wreath in white (tint it gold): two arcs of leaves open at the top.
std::shared_ptr<engine::Sprite> Laurels();

}  // namespace rummy::TableArt
