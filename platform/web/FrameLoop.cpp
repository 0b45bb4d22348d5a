// The browser's frame loop: the browser calls each frame (at the display's rate, or as fast as
// it can for an unpaced run), and the work that threads do on the desktop runs first. The page
// keeps running after main has returned into the browser; when the scene quits, the loop stops.
#include <emscripten.h>

#include <cmath>
#include <string>

#include "core/Log.h"
#include "platform/engine/World.h"
#include "platform/sdl/Application.h"
#include "platform/sdl/FrameLoop.h"
#include "platform/web/FrameTasks.h"

namespace engine {
namespace {

// The page's benchmark reads the frame times when it asked for them (Module.rummyFrameLog):
// the frame's start and duration, then its parts (FramePhases).
EM_JS(void, RecordFrame,
      (double start, double milliseconds, double step, double record, double submit, double finish), {
  if (Module['rummyFrameLog']) Module['rummyFrameLog'].push([start, milliseconds, step, record, submit, finish]);
});

EM_JS(void, LoopEnded, (), {
  if (Module['onRummyEnded']) Module['onRummyEnded']();
});

}  // namespace

// Since the page's navigation began, the time origin of the browser's clock.
long MillisecondsSinceStart() { return std::lround(emscripten_get_now()); }

int Application::RunFrames() {
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& app = *static_cast<Application*>(self);
        const double start = emscripten_get_now();
        web::RunFrameTasks();
        app.Frame();
        const FramePhases& phases = app.lastPhases();
        RecordFrame(start, emscripten_get_now() - start, phases.step, phases.record, phases.submit, phases.finish);
        if (app.closed_ || app.world_->quitRequested()) {
          emscripten_cancel_main_loop();
          app.world_->EndRun();
          zolb::core::Log::Info("Frames: " + std::to_string(app.framesStepped_) + " stepped, " +
                                std::to_string(app.framesDrawn_) + " drawn");
          LoopEnded();
        }
      },
      this, 0, false);
  // An unpaced run (the autoplay soak) takes frames as fast as they go, not at the display's rate.
  if (options_.unpaced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  // Back into the browser, which runs the loop from now on; main's objects stay as they are.
  emscripten_exit_with_live_runtime();
}

}  // namespace engine
