/*
 * Draws the comparison picture straight through an SDL renderer it does not own. The constructor
 * prepares one card texture and the label cache, and each frame then only copies textures to
 * places worked out from the time passed in. The same time therefore gives the same picture.
 */
#include "bench/MinimalSdl.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl/TextCache.h"

namespace bench {

SDL_FPoint CardPosition(int i, double t) {
  // Radii repeat every 20 cards, from 1.0 to 4.42 units, while the phase keeps cards of equal
  // radius apart.
  const double phase = i * 0.37, radius = 1.0 + (i % 20) * 0.18;
  return {static_cast<float>(std::cos(t + phase) * radius * 1.6), static_cast<float>(std::sin((t + phase) * 1.3) * radius)};
}

MinimalSdl::MinimalSdl(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer),
      width_(width),
      height_(height),
      atlas_(std::make_unique<engine::TextureAtlas>(renderer)),
      texts_(std::make_unique<engine::TextCache>(*atlas_)) {
  // A light card with a dark rim, as the engine's rounded sprite.
  std::vector<uint32_t> pixels(22 * 22, 0xFFFFFFFFu);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 22; ++x)
      if (x < 2 || y < 2 || x > 19 || y > 19) pixels[y * 22 + x] = 0xFF333333u;
  card_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 22, 22);
  SDL_UpdateTexture(card_, nullptr, pixels.data(), 22 * 4);
  SDL_SetTextureBlendMode(card_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The text cache was built on the atlas, so it goes first. The renderer must still exist here.
MinimalSdl::~MinimalSdl() {
  texts_.reset();
  atlas_.reset();
  if (card_) SDL_DestroyTexture(card_);
}

void MinimalSdl::Frame(double t) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // 720 pixels high gives 72 pixels a unit.
  const float ppu = static_cast<float>(height_) / 10.0f;  // the engine camera's 10 units high
  for (int i = 199; i >= 0; --i) {  // far first, as the engine sorts them
    const SDL_FPoint p = CardPosition(i, t);
    // World y points up and screen y down, hence the minus; half the card size moves from centre
    // to corner.
    const SDL_FRect dst{width_ / 2.0f + p.x * ppu - 0.45f * ppu, height_ / 2.0f - p.y * ppu - 0.65f * ppu, 0.9f * ppu,
                        1.3f * ppu};
    SDL_SetTextureColorMod(card_, 255, static_cast<Uint8>(200 + i % 12 * 4), 220);
    SDL_RenderCopyF(renderer_, card_, nullptr, &dst);
  }
  for (int i = 0; i < 40; ++i) {
    const auto* text = texts_->Get("Spielpunkte " + std::to_string(i * 37), 22, false, 0, 0);
    if (!text) continue;
    // Label 6 is in column 1, row 1, so its centre is at 370, 70.
    const SDL_Rect dst{120 + (i % 5) * 250 - text->width / 2, 30 + (i / 5) * 40 - text->height / 2, text->width,
                       text->height};
    SDL_RenderCopy(renderer_, text->texture.texture, &text->texture.pixels, &dst);
  }
  // The read must precede presentation, after which SDL leaves the back buffer's content
  // undefined.
  Uint8 pixel[4];
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
  SDL_RenderPresent(renderer_);
}

}  // namespace bench
