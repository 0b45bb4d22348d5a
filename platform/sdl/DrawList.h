// One frame's drawing, recorded before anything reaches the renderer: the clear colour, clip
// changes and runs of textured, tinted quads that share a texture. Recording first lets the
// frame loop compare a frame with the one on the screen and skip drawing and presenting when
// nothing would change. Each run is one geometry call: software rasterizers (the GL of a
// virtual display) pay much more per draw call than per pixel.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class DrawList {
 public:
  void Begin(SDL_Color clearColor);
  // The number of textures made so far, so that a texture made again at the address of an old
  // one still counts as a change.
  void SetTextureGeneration(uint64_t generation) { textureGeneration_ = generation; }
  // Corners in SDL coordinates: top-left, top-right, bottom-right, bottom-left. A null
  // texture draws the colour alone. `uv` is the part of the texture shown, in texture
  // coordinates (0 to 1).
  void Add(SDL_Texture* texture, const SDL_FPoint (&corners)[4], SDL_Color color, const SDL_FRect& uv = {0, 0, 1, 1});
  // Clipping for the quads that follow; none draws on the whole target.
  void Clip(const std::optional<SDL_Rect>& clip);
  // Whether both frames draw the same pixels.
  bool SameAs(const DrawList& other) const;
  // Draws the frame onto the renderer's current target.
  void Submit(SDL_Renderer* renderer) const;

 private:
  struct Run {
    SDL_Texture* texture;
    int firstVertex, vertexCount, firstIndex, indexCount;
    std::optional<SDL_Rect> clip;
  };
  SDL_Color clearColor_{};
  uint64_t textureGeneration_ = 0;
  std::optional<SDL_Rect> clip_;
  bool runOpen_ = false;  // the next quad may join the last run
  std::vector<Run> runs_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
