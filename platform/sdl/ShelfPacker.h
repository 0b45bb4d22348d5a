// Places rectangles on a page of fixed size, in shelves: rows as high as the first rectangle
// placed in them, filled from the left. A freed rectangle leaves a gap its shelf fills again;
// a shelf left empty at the bottom of the page gives its height back.
#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

namespace engine {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}
  // A free place of `width` x `height` on the page; none when the page has no room for it.
  std::optional<SDL_Rect> Place(int width, int height);
  // Gives back a place that Place returned.
  void Free(const SDL_Rect& place);
  bool empty() const { return shelves_.empty(); }

 private:
  struct Span {
    int x, width;
  };
  struct Shelf {
    int y, height;
    int placed = 0;
    std::vector<Span> free;  // by x, none touching another
  };
  static std::optional<int> TakeSpan(Shelf& shelf, int width);
  int width_, height_;
  std::vector<Shelf> shelves_;  // from the top of the page down
};

}  // namespace engine
