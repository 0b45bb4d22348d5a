// The desktop's frame loop: frames paced at 60 Hz with sleeps (or unpaced), until the window
// is closed, the scene quits or the frame count is reached. While nothing moves the loop sleeps
// until input comes, the world's next timer is due or other threads wake it.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "core/Log.h"
#include "platform/engine/Device.h"
#include "platform/sdl/Application.h"
#include "platform/sdl/FrameLoop.h"

namespace engine {
namespace {

Uint32 wakeEvent = 0;
std::mutex wakeLock;
std::condition_variable wakeSignal;
bool wakeRequested = false;  // under wakeLock

// Any thread. One wake event in the queue at a time, however many threads finish work meanwhile.
void WakeLoop() {
  {
    std::lock_guard lock(wakeLock);
    if (wakeRequested) return;
    wakeRequested = true;
  }
  wakeSignal.notify_one();
  SDL_Event event{};
  event.type = wakeEvent;
  SDL_PushEvent(&event);
}

// Sleeps until an event arrives (input, the window, a wake) or `seconds` have passed. A window's
// video driver waits for its events; SDL's offscreen driver would poll for them every
// millisecond, so without a window the loop waits for a wake and looks for SDL's own events
// (a quit from a signal) now and then.
void SleepUntilEvent(double seconds, bool window) {
  using clock = std::chrono::steady_clock;
  if (window) {
    const double ms = std::ceil(seconds * 1000.0);
    SDL_WaitEventTimeout(nullptr, ms >= INT_MAX ? -1 : static_cast<int>(ms));
  } else {
    constexpr auto kLookForEvents = std::chrono::milliseconds(250);
    const auto until = clock::now() + std::chrono::duration_cast<clock::duration>(
                                          std::chrono::duration<double>(std::min(seconds, 86400.0)));
    std::unique_lock lock(wakeLock);
    while (!wakeRequested && clock::now() < until) {
      wakeSignal.wait_until(lock, std::min(until, clock::now() + kLookForEvents));
      lock.unlock();
      SDL_PumpEvents();
      const bool events = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      lock.lock();
      if (events) break;
    }
  }
  std::lock_guard lock(wakeLock);
  wakeRequested = false;
}

}  // namespace

// Time since the process began, from the kernel's record of its start (1/100 s steps): start-up
// measured this way includes loading the program and its libraries.
long MillisecondsSinceStart() {
  std::ifstream file("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto afterName = stat.rfind(')');
  if (afterName == std::string::npos) return -1;
  std::istringstream fields(stat.substr(afterName + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double startMs = std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return std::lround(static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs);
}

// A desktop with a touch screen attached plays as a touch screen; nothing covers its edges.
void ReadTouchAndSafeArea(ScreenFacts& facts) { facts.touch = SDL_GetNumTouchDevices() > 0; }

bool WindowHasIconAndPlace() { return true; }

bool WindowCovered() { return false; }

int Application::RunFrames() {
  using clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  auto deadline = clock::now();
  if (wakeEvent == 0) wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != static_cast<Uint32>(-1)) World::SetWaker(WakeLoop);
  Start();
  for (int frame = 1; !closed_ && !world_->quitRequested(); ++frame) {
    const bool last = options_.frames > 0 && frame == options_.frames;
    if (last && !options_.screenshot.empty()) {
      Picture picture;
      Frame(&picture);
      if (!picture.SavePng(options_.screenshot)) return 1;
      break;
    }
    Frame();
    if (last) break;
    if (options_.unpaced) continue;
    if (const double idle = IdleSeconds(); idle > 1.0 / 60.0) {
      SleepUntilEvent(idle, !options_.headless);
      deadline = clock::now();
      continue;
    }
    // Paced like a display at 60 Hz, also without a window; a late frame does not make the
    // next ones hurry.
    deadline += step;
    const auto now = clock::now();
    if (deadline > now)
      std::this_thread::sleep_until(deadline);
    else
      deadline = now;
  }
  zolb::core::Log::Info("Frames: " + std::to_string(framesStepped_) + " stepped, " + std::to_string(framesDrawn_) +
                        " drawn");
  return 0;
}

}  // namespace engine
