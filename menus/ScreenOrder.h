// The order in which the keyboard goes through things on the screen, from their rectangles
// alone, so that it follows what the player sees and not the order they were built in.
#pragma once

#include <vector>

#include "platform/engine/SceneObject.h"

namespace rummy {

// The object's interface rectangle in screen pixels (y up).
engine::Rect InterfaceRectOf(const engine::SceneObject& object);

// Reading order: rows from the top down, left to right in a row. An object whose centre lies
// within the height of a row's first (topmost) object belongs to that row.
void SortInReadingOrder(std::vector<engine::SceneObject*>& objects);
// Column order: columns from the left, top to bottom in a column. An object whose centre lies
// within the width of a column's first (leftmost) object belongs to that column.
void SortInColumns(std::vector<engine::SceneObject*>& objects);

}  // namespace rummy
