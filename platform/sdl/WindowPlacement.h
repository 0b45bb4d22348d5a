// Where the game's window was and how large, kept as preferences of ours so that the next run
// opens it there again: the size and position of the window when not full screen, and whether
// it was full screen. A place no longer on any display (a monitor unplugged) is not restored.
#pragma once

#include <SDL.h>

#include <optional>

namespace engine {

struct WindowPlacement {
  static constexpr const char* WIDTH_KEY = "window_width";
  static constexpr const char* HEIGHT_KEY = "window_height";
  static constexpr const char* X_KEY = "window_x";
  static constexpr const char* Y_KEY = "window_y";
  static constexpr const char* FULL_SCREEN_KEY = "window_fullscreen";

  std::optional<SDL_Rect> windowed;  // none: the program's default size, centred
  bool fullScreen = false;

  // What the store holds; a rectangle outside every display keeps only its size.
  static WindowPlacement Stored();
  void Store() const;
};

}  // namespace engine
