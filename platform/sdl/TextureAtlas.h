// The textures of the pictures and texts drawn: small ones share a few large pages, so that
// quads that follow each other draw from the same texture and join into one draw call even
// when they show different pictures (a card is a shadow, a face, its rank and suits). Each
// draw call costs a rasterizer far more than the pixels of a card; a software one (the
// browser's WebGL without a graphics card, Mesa's llvmpipe) most of all. Larger pictures get
// textures of their own.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/sdl/ShelfPacker.h"

namespace engine {

// A picture's part of a texture: `pixels` on a texture of `textureWidth` x `textureHeight`.
struct TexturePart {
  SDL_Texture* texture = nullptr;
  SDL_Rect pixels{};
  int textureWidth = 0, textureHeight = 0;
  explicit operator bool() const { return texture != nullptr; }
  // The texture coordinates of `uv`, given in the picture's own coordinates (0 to 1).
  SDL_FRect Map(const SDL_FRect& uv) const;
};

class TextureAtlas {
 public:
  explicit TextureAtlas(SDL_Renderer* renderer);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;
  // The pixels of `surface` (left to the caller) as a texture part, blended and smoothly
  // scaled; none with SDL's error.
  TexturePart Make(SDL_Surface* surface);
  // Gives back what Make returned.
  void Release(const TexturePart& part);
  // A white pixel on the first page, so that quads of a colour alone join the runs around
  // them; none when the renderer has no pages.
  const TexturePart& White() const { return white_; }

 private:
  struct Page {
    SDL_Texture* texture;
    ShelfPacker packer;
  };
  // A free place on a page, with the page; none when no page has or gets room.
  TexturePart Place(int width, int height);
  SDL_Renderer* renderer_;
  int pageSize_ = 0;  // 0: every picture gets a texture of its own
  std::vector<Page> pages_;
  TexturePart white_;
};

}  // namespace engine
