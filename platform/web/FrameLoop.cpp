// The browser's frame loop: the browser calls each frame (at the display's rate, or as fast as
// it can for an unpaced run), and the work that threads do on the desktop runs first. The page
// keeps running after main has returned into the browser; when the scene quits, the loop stops.
// While nothing moves the page asks the browser for no frames: an event, the world's next
// timer or a wake (a network answer, queued work) starts them again.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Log.h"
#include "platform/engine/Device.h"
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

EM_JS(int, Measuring, (), { return Module['rummyFrameLog'] ? 1 : 0; });

bool sleeping = false;
long sleepTimer = 0;
bool started = false;

void WakeLoop() {
  if (!sleeping) return;
  sleeping = false;
  if (sleepTimer) emscripten_clear_timeout(sleepTimer);
  sleepTimer = 0;
  emscripten_resume_main_loop();
}

void SleepLoop(double seconds) {
  sleeping = true;
  emscripten_pause_main_loop();
  if (seconds < std::numeric_limits<double>::infinity())
    sleepTimer = emscripten_set_timeout([](void*) { WakeLoop(); }, seconds * 1000.0, nullptr);
}

}  // namespace

// A hidden probe element padded by the safe-area insets reads them in CSS pixels; a coarse
// pointer is a finger.
EM_JS(int, ReadScreenFromPage, (float* insets), {
  var probe = Module['rummySafeAreaProbe'];
  if (!probe) {
    probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
    Module['rummySafeAreaProbe'] = probe;
  }
  var style = getComputedStyle(probe);
  ['paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom'].forEach(function (side, i) {
    HEAPF32[(insets >> 2) + i] = parseFloat(style[side]) || 0;
  });
  return window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

void ReadTouchAndSafeArea(ScreenFacts& facts) {
  float insets[4] = {};
  facts.touch = ReadScreenFromPage(insets) != 0;
  facts.safeLeft = insets[0];
  facts.safeRight = insets[1];
  facts.safeTop = insets[2];
  facts.safeBottom = insets[3];
}

// The page's icons are its own (its manifest, favicon) and it sizes the canvas itself.
bool WindowHasIconAndPlace() { return false; }

// The page tells whether a notice covers the canvas (a phone held upright: page.js).
EM_JS(int, CanvasCoveredByPage, (), { return Module['rummyCanvasCovered'] && Module['rummyCanvasCovered']() ? 1 : 0; });

bool WindowCovered() { return CanvasCoveredByPage() != 0; }

// Since the page's navigation began, the time origin of the browser's clock.
long MillisecondsSinceStart() { return std::lround(emscripten_get_now()); }

int Application::RunFrames() {
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& app = *static_cast<Application*>(self);
        // The start has a browser frame of its own, apart from main's (the window and its
        // drawing) and from the first scene's.
        if (!started) {
          started = true;
          app.Start();
          return;
        }
        const double start = emscripten_get_now();
        web::RunFrameTasks();
        app.Frame();
        // The page's benchmark times the drawing too; play never reads a frame back.
        const bool measuring = Measuring();
        if (measuring) app.WaitForDrawing();
        const FramePhases& phases = app.lastPhases();
        RecordFrame(start, emscripten_get_now() - start, phases.step, phases.record, phases.submit, phases.finish);
        if (app.closed_ || app.world_->quitRequested()) {
          emscripten_cancel_main_loop();
          app.world_->EndRun();
          zolb::core::Log::Info("Frames: " + std::to_string(app.framesStepped_) + " stepped, " +
                                std::to_string(app.framesDrawn_) + " drawn");
          LoopEnded();
        } else if (const double idle = app.IdleSeconds(); idle > 1.0 / 60.0) {
          SleepLoop(idle);
        }
      },
      this, 0, false);
  World::SetWaker(WakeLoop);
  // Input and window events arrive from the browser's event handlers while the loop sleeps.
  SDL_AddEventWatch([](void*, SDL_Event*) { WakeLoop(); return 0; }, nullptr);
  // An unpaced run (the autoplay soak) takes frames as fast as they go, not at the display's rate.
  if (options_.unpaced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  // Back into the browser, which runs the loop from now on; main's objects stay as they are.
  emscripten_exit_with_live_runtime();
}

}  // namespace engine
