// A sliced picture cut into nine pieces for a rectangle: the corners at their own size (times
// a scale, and smaller when the rectangle is smaller than two of them), the edges stretched
// one way, the middle both ways.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

struct SlicePiece {
  SDL_FRect src;  // the part of the picture, in its pixels
  SDL_FRect dst;  // where it goes, in pixels
};

// The pieces of a `width` x `height` picture whose edges are `border` pixels wide, laid out on
// `dst` with corners `cornerScale` times their size. `wholePixels` keeps every piece on whole
// pixels (for `dst` on whole pixels).
std::vector<SlicePiece> NineSlice(int width, int height, int border, SDL_FRect dst, float cornerScale,
                                  bool wholePixels);

// The piece's part of a `width` x `height` texture in texture coordinates (0 to 1). A stretched
// piece shows the part between the centres of its outer pixels, so that smooth scaling blends
// in none of the neighbouring piece (a rim colour bleeding into the middle).
SDL_FRect TextureCoordinates(const SlicePiece& piece, int width, int height);

}  // namespace engine
