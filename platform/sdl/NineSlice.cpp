/*
 * Cuts the picture and the target at four x and four y positions each and pairs the cells of the
 * two grids. TextureCoordinates then turns a piece's source into the part of the texture to show.
 */
#include "platform/sdl/NineSlice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The texture coordinates of `length` pixels from `from` drawn `drawn` pixels long.
std::pair<float, float> Span(float from, float length, float drawn, float size) {
  // Ten pixels from 20 in a 100-pixel texture, drawn 50 long, give 0.205 and a length of 0.09.
  const float inset = std::abs(drawn - length) < 0.01f ? 0 : std::min(0.5f, length / 2);
  return {(from + inset) / size, (length - 2 * inset) / size};
}

}  // namespace

std::vector<SlicePiece> NineSlice(int width, int height, int border, SDL_FRect dst, float cornerScale,
                                  bool wholePixels) {
  // A border of 12 on a 20 x 40 target gives 10: the corners meet and the middle column is empty.
  float e = std::min({border * cornerScale, dst.w / 2, dst.h / 2});
  if (wholePixels) e = std::floor(e);
  const float b = static_cast<float>(border), w = static_cast<float>(width), h = static_cast<float>(height);
  const float sx[4] = {0, b, w - b, w};
  const float sy[4] = {0, b, h - b, h};
  const float dx[4] = {dst.x, dst.x + e, dst.x + dst.w - e, dst.x + dst.w};
  const float dy[4] = {dst.y, dst.y + e, dst.y + dst.h - e, dst.y + dst.h};
  std::vector<SlicePiece> pieces;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const SlicePiece p{{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                         {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}};
      // Empty cells are left out; a border of 0 leaves just the middle.
      if (p.src.w > 0 && p.src.h > 0 && p.dst.w > 0 && p.dst.h > 0) pieces.push_back(p);
    }
  return pieces;
}

SDL_FRect TextureCoordinates(const SlicePiece& piece, int width, int height) {
  const auto [u, uw] = Span(piece.src.x, piece.src.w, piece.dst.w, static_cast<float>(width));
  const auto [v, vh] = Span(piece.src.y, piece.src.h, piece.dst.h, static_cast<float>(height));
  return {u, v, uw, vh};
}

}  // namespace engine
