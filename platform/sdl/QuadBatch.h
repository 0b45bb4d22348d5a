// Collects textured, tinted quads that share a texture and draws them with one geometry call.
// Software rasterizers (the GL of a virtual display) pay much more per draw call than per pixel,
// so a table of cards in one call instead of one call per card is what keeps frames short.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

class QuadBatch {
 public:
  explicit QuadBatch(SDL_Renderer* renderer) : renderer_(renderer) {}
  // Corners in SDL coordinates: top-left, top-right, bottom-right, bottom-left. A null
  // texture draws the colour alone.
  void Add(SDL_Texture* texture, const SDL_FPoint (&corners)[4], SDL_Color color);
  // Draws what was collected; needed before anything else changes the renderer's state.
  void Flush();

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
