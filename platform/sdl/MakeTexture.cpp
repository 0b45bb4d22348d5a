#include "platform/sdl/MakeTexture.h"

namespace engine {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Surface* converted = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                               ? nullptr
                               : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted ? converted : surface);
  SDL_FreeSurface(converted);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Drawn at its own size on whole pixels, smooth scaling still gives the exact picture.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace engine
