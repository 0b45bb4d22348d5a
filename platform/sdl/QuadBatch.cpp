/*
 * Gathers quads until the texture changes or Flush is called, and draws them in the order added.
 * The last quads need a Flush by the caller.
 */
#include "platform/sdl/QuadBatch.h"

namespace engine {

void QuadBatch::Add(SDL_Texture* texture, const SDL_FPoint (&corners)[4], SDL_Color color) {
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
  static constexpr SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uv[i]});
  // Two triangles per quad; the second quad gets 4, 5, 6, 4, 6, 7.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
