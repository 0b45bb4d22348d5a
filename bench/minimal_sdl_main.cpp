// The minimal SDL program on its own, for the floor of memory and processor use: a window
// (SDL's offscreen driver with --headless), the default renderer, the benchmark picture each
// frame, paced at 60 frames a second unless --unpaced.
//   minimal_sdl [--headless] [--unpaced] [--frames N]
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "bench/MinimalSdl.h"

int main(int argc, char** argv) {
  bool unpaced = false;
  long frames = 600;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless")) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!std::strcmp(argv[i], "--unpaced")) {
      unpaced = true;
    } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::cerr << "usage: minimal_sdl [--headless] [--unpaced] [--frames N]\n";
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "minimal_sdl: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::cerr << "minimal_sdl: " << SDL_GetError() << "\n";
    return 1;
  }
  {
    bench::MinimalSdl scene(renderer, 1280, 720);
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto deadline = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      scene.Frame(static_cast<double>(frame) / 60.0);
      if (unpaced) continue;
      deadline += step;
      std::this_thread::sleep_until(deadline);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
