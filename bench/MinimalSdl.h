// The floor the engine is measured against: a minimal SDL program that draws the engine
// benchmark's picture (200 card-sized quads of one texture moving on their ellipses and 40
// labels) with plain SDL calls, one copy per quad and per label, texts rendered once.
#pragma once

#include <SDL.h>

#include <memory>

namespace engine {
class TextCache;
class TextureAtlas;
}

namespace bench {

class MinimalSdl {
 public:
  // Draws with `renderer`, whose output is `width` x `height` pixels.
  MinimalSdl(SDL_Renderer* renderer, int width, int height);
  ~MinimalSdl();
  // One frame at time `t` seconds: clear, quads, labels, one pixel read back (the drawing
  // done), presentation.
  void Frame(double t);

 private:
  SDL_Renderer* renderer_;
  int width_, height_;
  SDL_Texture* card_ = nullptr;
  std::unique_ptr<engine::TextureAtlas> atlas_;  // the labels' textures
  std::unique_ptr<engine::TextCache> texts_;
};

// Card positions shared with the engine's benchmark scene: card `i` at time `t`, in world
// units from the centre of the screen (72 pixels a unit at 1280x720).
SDL_FPoint CardPosition(int i, double t);

}  // namespace bench
