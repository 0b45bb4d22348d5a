// One frame's drawing, recorded before anything reaches the renderer: the clear colour and
// runs of textured, tinted quads that share a texture and clipping. Recording first lets the
// frame loop compare a frame with the one on the screen and skip drawing and presenting when
// nothing would change. Each run is one geometry call: software rasterizers (the GL of a
// virtual display, the browser's WebGL without a graphics card) pay much more per draw call
// than per pixel.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class DrawList {
 public:
  // A frame of `width` x `height` pixels on `clearColor`.
  void Begin(SDL_Color clearColor, int width, int height);
  // Quads of a colour alone are drawn from `texture` at `at`, a white texel, so that they join
  // the runs of the quads around them.
  void DrawColoursFrom(SDL_Texture* texture, SDL_FPoint at);
  // The number of textures made so far, so that a texture made again at the address of an old
  // one still counts as a change.
  void SetTextureGeneration(uint64_t generation) { textureGeneration_ = generation; }
  // Corners in SDL coordinates: top-left, top-right, bottom-right, bottom-left. A null
  // texture draws the colour alone. `uv` is the part of the texture shown, in texture
  // coordinates (0 to 1). An opaque colour over the whole frame before anything else becomes
  // the clear colour: the frame's pixels are then filled once, not twice.
  void Add(SDL_Texture* texture, const SDL_FPoint (&corners)[4], SDL_Color color, const SDL_FRect& uv = {0, 0, 1, 1});
  // Clipping for the quads that follow; none draws on the whole target. Unturned quads are
  // cut to it as they are added; turned ones are clipped when drawn, in runs of their own.
  void Clip(const std::optional<SDL_Rect>& clip);
  // Whether both frames draw the same pixels.
  bool SameAs(const DrawList& other) const;
  // Draws the frame onto the renderer's current target.
  void Submit(SDL_Renderer* renderer) const;
  // The geometry calls that Submit makes.
  std::size_t drawCalls() const { return runs_.size(); }

 private:
  struct Run {
    SDL_Texture* texture;
    int firstVertex, vertexCount, firstIndex, indexCount;
    std::optional<SDL_Rect> clip;
  };
  SDL_Color clearColor_{};
  int width_ = 0, height_ = 0;
  SDL_Texture* colourTexture_ = nullptr;
  SDL_FPoint colourAt_{};
  uint64_t textureGeneration_ = 0;
  std::optional<SDL_Rect> clip_;
  std::vector<Run> runs_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
