// The program around the engine: the SDL window (or SDL's offscreen driver with --headless),
// the frame loop with its pacing, input from SDL events, drawing, sound and screenshots.
#pragma once

#include <memory>
#include <optional>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace engine {

struct AppOptions {
  bool headless = false;
  std::string scene;  // empty: the program's first scene
  int frames = 0;     // > 0: end after this many frames
  std::string screenshot;  // written after the last frame
  bool unpaced = false;    // frames as fast as they go, fixed 1/60 s steps
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --size: the window's remembered size is not used
  std::string title = "Rummy";
  // > 0: at most this many drawing threads of a software rasterizer (Mesa's llvmpipe, which
  // draws where there is no graphics card); LP_NUM_THREADS set by hand still decides.
  int rasterizerThreads = 0;
};

// Reads the command line; none with `error` set on a wrong argument.
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error);
extern const char* const kUsage;

// What a frame showed: RGBA pixels, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // The colour at pixel (x, y), y counted from the bottom like screen positions.
  Color At(int x, int y) const;
  bool SavePng(const std::string& path) const;
};

// How long the parts of a frame took, in milliseconds: the world's step (input, behaviours,
// tweens), recording the draw list (layout, texts, textures made), handing it to the renderer,
// and presenting it (with the wait for the rasterizer where a benchmark asks for it). Parts a
// frame left out count 0.
struct FramePhases {
  double step = 0, record = 0, submit = 0, finish = 0;
};

class SdlRenderer;
class SdlAudio;

class Application {
 public:
  explicit Application(const AppOptions& options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  World& world() { return *world_; }
  bool ok() const { return ok_; }
  // The window's icon (the task bar's, the title bar's), drawn by `draw` only where a window
  // shows one: neither without a window nor in a browser page.
  void SetWindowIcon(const std::function<Picture()>& draw);
  // F11 and Alt+Enter: full screen on the window's display, or back to the window.
  void ToggleFullScreen();
  // Runs frames until the window is closed, the scene quits or the frame count is reached;
  // returns the exit code.
  int Run();
  // One frame: events, step, drawing, presentation. The drawing and presentation are left out
  // when the frame would show what is shown already or nothing of the window can be seen
  // (WindowCovered), unless `capture` asks for the picture:
  // it receives what was drawn, read before it is shown. Play never reads a frame back: on a
  // phone's graphics processor that would stall its pipeline every frame.
  void Frame(Picture* capture = nullptr);
  // Waits until the rasterizer has drawn everything handed to it, by reading one pixel back:
  // for benchmarks that time the drawing, after a frame. The wait counts to the frame's finish.
  void WaitForDrawing();
  // Frames drawn and presented so far.
  int64_t framesDrawn() const { return framesDrawn_; }
  // The parts of the last frame.
  const FramePhases& lastPhases() const { return lastPhases_; }

 private:
  void PollEvents();
  // Tells the device facts what the screen is, when its size changed.
  void NoteScreen(int pixelWidth, int windowWidth);
  // Notes the window's size and place while it is not full screen, for the next run.
  void NoteWindowedPlacement();
  // The frame loop of the target (FrameLoop.cpp: the desktop's; the browser's under web/),
  // which calls Start before its first frame.
  int RunFrames();
  // The libraries' start hooks (the first opens the preference store), then the first scene,
  // built by the next frame's step. A browser page runs it in a browser frame of its own,
  // apart from main's window and drawing, so that no one task holds the page for long.
  void Start();
  // How long the loop may sleep after this frame: a frame that drew something is followed by
  // one more; runs counted in frames or unpaced never sleep, nor does a run that is ending.
  double IdleSeconds();
  AppOptions options_;
  std::unique_ptr<World> world_;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlAudio> audio_;
  bool ok_ = false;
  bool closed_ = false;
  FramePhases lastPhases_;
  bool redraw_ = true;  // the screen needs the next frame whether or not it changed
  bool drewLast_ = false;  // the last frame drew something
  bool screenRead_ = false;
  int64_t framesStepped_ = 0, framesDrawn_ = 0;
};

}  // namespace engine
