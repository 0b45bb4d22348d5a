// The desktop's frame loop: frames paced at 60 Hz with sleeps (or unpaced), until the window
// is closed, the scene quits or the frame count is reached.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "core/Log.h"
#include "platform/sdl/Application.h"
#include "platform/sdl/FrameLoop.h"

namespace engine {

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

int Application::RunFrames() {
  using clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  auto deadline = clock::now();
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
