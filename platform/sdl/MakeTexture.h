// Every picture and text becomes a texture of one pixel format, blended and smoothly scaled,
// so that a software rasterizer builds as few drawing routines as it can: each combination of
// texture format, filter and blend mode costs it a compiled routine, and each compile
// megabytes.
#pragma once

#include <SDL.h>

namespace engine {

// The texture of `surface` (which is left to the caller), or null with SDL's error.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace engine
