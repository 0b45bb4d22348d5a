#include "platform/sdl/ShelfPacker.h"

#include <algorithm>

namespace engine {
namespace {

// A shelf takes rectangles up to a third lower than itself, so that mixed heights (texts of
// several sizes) waste little of it; an empty shelf takes any rectangle it can hold.
bool Fits(int shelfHeight, bool empty, int height) {
  return height <= shelfHeight && (empty || height * 3 >= shelfHeight * 2);
}

}  // namespace

std::optional<int> ShelfPacker::TakeSpan(Shelf& shelf, int width) {
  for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
    if (it->width < width) continue;
    const int x = it->x;
    it->x += width;
    it->width -= width;
    if (it->width == 0) shelf.free.erase(it);
    ++shelf.placed;
    return x;
  }
  return std::nullopt;
}

std::optional<SDL_Rect> ShelfPacker::Place(int width, int height) {
  if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
  // The lowest shelf that takes it, so that high shelves stay for high rectangles.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_)
    if (Fits(shelf.height, shelf.placed == 0, height) && (!best || shelf.height < best->height) &&
        std::any_of(shelf.free.begin(), shelf.free.end(), [width](const Span& s) { return s.width >= width; }))
      best = &shelf;
  if (!best) {
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + height > height_) return std::nullopt;
    shelves_.push_back({top, height, 0, {{0, width_}}});
    best = &shelves_.back();
  }
  const int x = *TakeSpan(*best, width);
  return SDL_Rect{x, best->y, width, height};
}

void ShelfPacker::Free(const SDL_Rect& place) {
  auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == place.y; });
  if (shelf == shelves_.end()) return;
  auto& free = shelf->free;
  auto next = std::lower_bound(free.begin(), free.end(), place.x, [](const Span& s, int x) { return s.x < x; });
  next = free.insert(next, {place.x, place.w});
  // Joined with the gaps on either side.
  if (next + 1 != free.end() && next->x + next->width == (next + 1)->x) {
    next->width += (next + 1)->width;
    free.erase(next + 1);
  }
  if (next != free.begin() && (next - 1)->x + (next - 1)->width == next->x) {
    (next - 1)->width += next->width;
    free.erase(next);
  }
  --shelf->placed;
  while (!shelves_.empty() && shelves_.back().placed == 0) shelves_.pop_back();
}

}  // namespace engine
