/*
 * Reads and writes the window's placement through PlayerPrefs; Stored checks the size and position
 * before using them, as the displays may differ from the last run's.
 */
#include "platform/sdl/WindowPlacement.h"

#include "platform/engine/Preferences.h"

namespace engine {

namespace {

// True when the rectangle's centre lies on one of the displays.
bool OnSomeDisplay(const SDL_Rect& rect) {
  // A window at x = -300 and 800 wide has its centre at x = 100, so it can still count as on a
  // display that starts at 0.
  const SDL_Point centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return true;
  }
  return false;
}

}  // namespace

WindowPlacement WindowPlacement::Stored() {
  WindowPlacement placement;
  placement.fullScreen = PlayerPrefs::GetInt(FULL_SCREEN_KEY, 0) == 1;
  const int width = PlayerPrefs::GetInt(WIDTH_KEY, 0), height = PlayerPrefs::GetInt(HEIGHT_KEY, 0);
  // Sizes never stored read as 0 and fail here too, which leaves `windowed` empty but keeps the
  // full-screen flag.
  if (width < 320 || height < 200 || width > 16384 || height > 16384) return placement;
  SDL_Rect rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), width, height};
  if (PlayerPrefs::HasKey(X_KEY) && PlayerPrefs::HasKey(Y_KEY)) {
    const SDL_Rect stored{PlayerPrefs::GetInt(X_KEY), PlayerPrefs::GetInt(Y_KEY), width, height};
    if (OnSomeDisplay(stored)) rect = stored;
  }
  placement.windowed = rect;
  return placement;
}

void WindowPlacement::Store() const {
  PlayerPrefs::SetInt(FULL_SCREEN_KEY, fullScreen ? 1 : 0);
  // Without a windowed rectangle, the size and place stored earlier stay as they were.
  if (!windowed) return;
  PlayerPrefs::SetInt(WIDTH_KEY, windowed->w);
  PlayerPrefs::SetInt(HEIGHT_KEY, windowed->h);
  PlayerPrefs::SetInt(X_KEY, windowed->x);
  PlayerPrefs::SetInt(Y_KEY, windowed->y);
}

}  // namespace engine
