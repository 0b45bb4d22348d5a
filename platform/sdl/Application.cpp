/*
 * Reads the command line, opens an SDL window with its renderer, world and sound, and carries
 * SDL's events into the world and the world's picture onto the screen. The constructor returns
 * early on a failure and leaves ok_ false, which Run turns into an exit code. Frame polls events,
 * steps the world, records what it would draw and presents that only when needed. redraw_ forces
 * out the next visible frame even if nothing changed; drewLast_ tells IdleSeconds whether the loop
 * may sleep.
 */
#include "platform/sdl/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/Log.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Device.h"
#include "platform/sdl/FrameLoop.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowPlacement.h"

namespace engine {

using zolb::core::Log;

const char* const kUsage =
    "  --headless             no window (SDL's offscreen driver)\n"
    "  --scene=NAME           open the scene NAME first\n"
    "  --frames=N             end after N frames\n"
    "  --screenshot=FILE      write the last frame to FILE as PNG (after --frames, else after one)\n"
    "  --unpaced              run frames as fast as they go, with fixed 1/60 s steps\n"
    "  --size=WxH             window size in pixels (default 1280x720)\n";

// The first wrong argument ends the reading with `error` set and no options. A later repeat of an
// option overwrites the earlier one.
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error) {
  AppOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--unpaced") {
      options.unpaced = true;
    } else if (arg == "--scene") {
      auto v = value("--scene");
      if (!v) return std::nullopt;
      options.scene = *v;
    } else if (arg == "--screenshot") {
      auto v = value("--screenshot");
      if (!v) return std::nullopt;
      options.screenshot = *v;
    } else if (arg == "--frames") {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      char* end = nullptr;
      const long n = std::strtol(v->c_str(), &end, 10);
      // Text after the digits leaves `end` short of the terminator, and an empty value reads as 0,
      // so both are refused. The upper limit keeps the number within an int for the cast below.
      if (*end != '\0' || n <= 0 || n > 100000000) {
        error = "--frames needs a positive whole number, not " + *v;
        return std::nullopt;
      }
      options.frames = static_cast<int>(n);
    } else if (arg == "--size") {
      auto v = value("--size");
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      char rest = 0;
      // The trailing %c catches leftovers: "1280x720" fills two fields and passes, "1280x720p"
      // fills three and "1280" only one, and both of those are refused.
      if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 320 || h < 200 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT between 320x200 and 8192x8192, not " + *v;
        return std::nullopt;
      }
      options.width = w;
      options.height = h;
      options.sizeGiven = true;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // A screenshot needs a last frame to be taken from, so without a frame count the run ends after
  // one.
  if (!options.screenshot.empty() && options.frames == 0) options.frames = 1;
  return options;
}

// Defined here so that the header needs no SDL types. The pointers are plain: ~Application
// destroys the renderer and the window, not this struct.
struct Application::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // A desktop's window remembers its placement across runs; the offscreen one of --headless and
  // a browser page's canvas do not.
  bool remembersPlacement = false;
  std::optional<SDL_Rect> windowed;  // the last size and place while not full screen
};

namespace {

// The key of the game that a key press stands for; none for keys the game has no use for.
// Held keys repeat only where repeating helps (moving a choice along the hand).
// F11, or Enter with Alt held.
bool IsFullScreenKey(const SDL_KeyboardEvent& key) {
  // A held key must not flip the window back and forth with each repeat.
  if (key.repeat) return false;
  const SDL_Keycode sym = key.keysym.sym;
  return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

// The keys of the first switch are answered before the repeat check, so holding an arrow or Tab
// keeps moving; every other key counts once per press. A letter with Ctrl held gives no plain
// letter key.
std::optional<Key> KeyOf(const SDL_KeyboardEvent& key) {
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  switch (key.keysym.sym) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_TAB: return (key.keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
    default: break;
  }
  if (key.repeat) return std::nullopt;
  switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F1: return Key::Help;
    // Both arms need a common type, which Key and std::nullopt do not have, hence the explicit
    // optional.
    case SDLK_z: return ctrl ? std::optional<Key>(Key::Undo) : std::nullopt;
    case SDLK_a: return ctrl ? std::nullopt : std::optional<Key>(Key::A);
    case SDLK_h: return ctrl ? std::nullopt : std::optional<Key>(Key::H);
    case SDLK_s: return ctrl ? std::nullopt : std::optional<Key>(Key::S);
    case SDLK_j: return ctrl ? std::nullopt : std::optional<Key>(Key::J);
    default: return std::nullopt;
  }
}

constexpr const char* kNoDisplay =
    "No display to open a window on: start with --headless to play without one, or under xvfb-run";

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  // A variable that is set but empty counts as not set.
  return value && *value;
}

// Without --headless the game needs a real display. SDL would otherwise fall back to its
// offscreen driver and run on without a window; SDL_VIDEODRIVER set by hand still decides.
bool ChooseVideoDriver(bool headless) {
  // The hints take effect only when SDL picks its video driver, so this has to run before
  // SDL_Init. False means that neither an X11 nor a Wayland display is announced by the
  // environment.
  if (headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return true;
  }
  if (Named("SDL_VIDEODRIVER")) return true;
  if (Named("DISPLAY")) {
    // SDL tries the listed drivers in order: with both displays present Wayland comes first and
    // X11 is the fallback.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, Named("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
    return true;
  }
  if (Named("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    return true;
  }
  return false;
}

bool WithoutDisplay(const char* driver) {
  return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

}  // namespace

Application::Application(const AppOptions& options) : options_(options), sdl_(std::make_unique<Sdl>()) {
  if (!ChooseVideoDriver(options.headless)) {
    Log::Exception(kNoDisplay);
    return;
  }
  std::unique_ptr<FrameClock> clock;
  if (options.unpaced)
    clock = std::make_unique<FixedStepClock>();
  else
    clock = std::make_unique<RealClock>();
  world_ = std::make_unique<World>(std::move(clock));
  // A provisional size, so that the world has one before a window exists; the end of the
  // constructor replaces it with the renderer's real size in pixels.
  world_->SetScreenSize(options.width, options.height);
  // Read when the rasterizer is loaded, with the renderer.
  if (options.rasterizerThreads > 0 && !Named("LP_NUM_THREADS"))
    setenv("LP_NUM_THREADS", std::to_string(options.rasterizerThreads).c_str(), 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Exception(options.headless ? std::string("SDL cannot start: ") + SDL_GetError()
                                    : std::string(kNoDisplay) + " (" + SDL_GetError() + ")");
    return;
  }
  // SDL_Init can succeed with a driver that shows nothing, so the driver it really chose is
  // checked too, unless SDL_VIDEODRIVER asked for it.
  if (!options.headless && !Named("SDL_VIDEODRIVER") && WithoutDisplay(SDL_GetCurrentVideoDriver())) {
    Log::Exception(kNoDisplay);
    return;
  }
  IMG_Init(IMG_INIT_PNG);
  sdl_->remembersPlacement = !options.headless && WindowHasIconAndPlace();
  const WindowPlacement placement = sdl_->remembersPlacement ? WindowPlacement::Stored() : WindowPlacement{};
  SDL_Rect rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), options.width,
                options.height};
  // With --size the remembered place is dropped along with the remembered size, and the window
  // opens centred. Remembered full screen still applies, through the flags below.
  if (placement.windowed && !options.sizeGiven) rect = *placement.windowed;
  // Kept from the last run, so that a run spent wholly in full screen stores the old windowed
  // rectangle again instead of losing it.
  sdl_->windowed = placement.windowed;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (placement.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl_->window = SDL_CreateWindow(options.title.c_str(), rect.x, rect.y, rect.w, rect.h, flags);
  if (sdl_->window) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, 0);
  // Covers both failures: without a window no renderer is created and the pointer stays null.
  if (!sdl_->renderer) {
    Log::Exception(std::string("No window can be opened: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(sdl_->window, 480, 270);
  NoteWindowedPlacement();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_->renderer, &info) == 0)
    Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer on the " + SDL_GetCurrentVideoDriver() +
              " video driver");
  SDL_version v;
  SDL_GetVersion(&v);
  Device::SetEngineVersion("SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                           std::to_string(v.patch));
  renderer_ = std::make_unique<SdlRenderer>(sdl_->renderer);
  audio_ = std::make_unique<SdlAudio>();
  // Audio gets a plain pointer while audio_ keeps the ownership; the destructor therefore clears
  // the backend before it frees audio_.
  Audio::SetBackend(audio_.get());
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
  // On a high-DPI display the output is larger than the window: a 1280x720 window at double
  // density has 2560x1440 pixels, and the world works in those.
  world_->SetScreenSize(w, h);
  ok_ = true;
}

// The order matters: the placement is read while the window still exists, and our own objects go
// before the SDL renderer and window they use. After a failed constructor some members are null,
// so the window and renderer are checked first.
Application::~Application() {
  World::SetWaker(nullptr);  // no thread calls into the loop's wake once SDL is gone
  if (sdl_->window && sdl_->remembersPlacement) {
    const bool fullScreen = (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    WindowPlacement{sdl_->windowed, fullScreen}.Store();
  }
  Audio::SetBackend(nullptr);
  world_.reset();  // the scene goes before the textures and the window
  audio_.reset();
  renderer_.reset();
  if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
  if (sdl_->window) SDL_DestroyWindow(sdl_->window);
  IMG_Quit();
  SDL_Quit();
}

// `draw` is not called at all where no icon can be shown, and an empty picture leaves the icon as
// it was.
void Application::SetWindowIcon(const std::function<Picture()>& draw) {
  if (!sdl_->window || !WindowHasIconAndPlace()) return;
  const Picture icon = draw();
  if (icon.rgba.empty()) return;
  // SDL reads the pixels without owning them; the surface lives only for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning(std::string("The window's icon cannot be set: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(sdl_->window, surface);
  SDL_FreeSurface(surface);
}

// Only asks SDL for the switch. The windowed rectangle stays as last noted, because
// NoteWindowedPlacement ignores full-screen sizes.
void Application::ToggleFullScreen() {
  if (!sdl_->window) return;
  const bool fullScreen = (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(sdl_->window, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Full screen cannot be switched: ") + SDL_GetError());
  redraw_ = true;
}

void Application::NoteWindowedPlacement() {
  const Uint32 flags = SDL_GetWindowFlags(sdl_->window);
  // In these states the size and place are not those to come back to, so the last ordinary
  // rectangle is kept.
  if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    return;
  SDL_Rect rect;
  SDL_GetWindowPosition(sdl_->window, &rect.x, &rect.y);
  SDL_GetWindowSize(sdl_->window, &rect.w, &rect.h);
  sdl_->windowed = rect;
}

// Positions are converted with the world's size from before the poll; a resize among these events
// reaches the world only after the loop, through SetScreenSize.
void Application::PollEvents() {
  Input& input = world_->input();
  const float height = static_cast<float>(world_->screenHeight());
  // SDL reports window coordinates; with high-DPI windows they differ from pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  const float sx = static_cast<float>(world_->screenWidth()) / static_cast<float>(ww);
  const float sy = height / static_cast<float>(wh);
  // Scales to pixels and turns y to count from the bottom. In a 1280x720 window with 2560x1440
  // pixels, the event at (100, 50) becomes (200, 1340).
  auto at = [&](int x, int y) { return Vector2{x * sx, height - y * sy}; };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Only sets a flag: the frame under way still finishes, and IdleSeconds returns 0 from then
      // on.
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        // The window system may have lost what was shown; the next frame is drawn again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          redraw_ = true;
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          NoteWindowedPlacement();
        break;
      case SDL_MOUSEMOTION: input.PointerMoved(at(e.motion.x, e.motion.y)); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) input.PointerDown(at(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) input.PointerUp(at(e.button.x, e.button.y));
        break;
      case SDL_KEYDOWN:
        // Tested before KeyOf, which would otherwise pass Alt+Enter to the game as Enter.
        if (IsFullScreenKey(e.key)) {
          ToggleFullScreen();
        } else if (auto key = KeyOf(e.key)) {
          input.KeyDown(*key);
        }
        break;
      case SDL_TEXTINPUT:
        // "?" lies on different keys in different layouts; the typed text tells it.
        if (std::string_view(e.text.text) == "?") input.KeyDown(Key::Help);
        break;
      default: break;  // touches arrive as mouse events too (SDL's default)
    }
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
  // Compared before SetScreenSize overwrites the old size. The constructor has already set the
  // pixel size, so screenRead_ is what makes the first poll report the screen.
  if (w != world_->screenWidth() || h != world_->screenHeight() || !screenRead_) NoteScreen(w, ww);
  world_->SetScreenSize(w, h);
}

void Application::NoteScreen(int pixelWidth, int windowWidth) {
  screenRead_ = true;
  ScreenFacts facts;
  // For example, 2560 pixels over a window 1280 wide give 2 pixels per point, and an inset of 20
  // points becomes 40 pixels below.
  facts.pixelsPerPoint = windowWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1.0f;
  ReadTouchAndSafeArea(facts);  // insets in points, turned into pixels below
  for (float* inset : {&facts.safeLeft, &facts.safeRight, &facts.safeTop, &facts.safeBottom})
    *inset *= facts.pixelsPerPoint;
  Device::SetScreen(facts);
}

// The phases start from zero, so a frame that returns early leaves 0 for the parts it skipped.
void Application::Frame(Picture* capture) {
  lastPhases_ = {};
  Uint64 mark = SDL_GetPerformanceCounter();
  // The milliseconds since the previous call (or the frame's start).
  auto lap = [&mark] {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double ms = static_cast<double>(now - mark) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    mark = now;
    return ms;
  };
  PollEvents();
  world_->Step();
  ++framesStepped_;
  lastPhases_.step = lap();
  // What nobody can see is neither recorded nor drawn until it shows (its window event wakes
  // the loop).
  if (!capture && WindowCovered()) {
    // redraw_ stays set so that the first frame after the window shows again is drawn even if the
    // world has not changed since, while drewLast_ lets the loop sleep meanwhile.
    drewLast_ = false;
    redraw_ = true;
    return;
  }
  // A frame that would draw what is on the screen already is neither drawn nor presented: a
  // card game waiting for the player then costs next to nothing.
  const bool changed = renderer_->Record(*world_);
  lastPhases_.record = lap();
  // Record has run by now in any case; these flags decide only whether its result is submitted and
  // presented.
  drewLast_ = changed || redraw_ || capture;
  if (!drewLast_) return;
  redraw_ = false;
  renderer_->Submit();
  ++framesDrawn_;
  lastPhases_.submit = lap();
  // Has to come between Submit and the present, since the content of the back buffer is not
  // defined after presenting.
  if (capture) *capture = renderer_->Capture();
  SDL_RenderPresent(sdl_->renderer);
  lastPhases_.finish = lap();
  if (framesDrawn_ == 1)
    Log::Info("First frame shown " + std::to_string(MillisecondsSinceStart()) + " ms after the start");
}

void Application::WaitForDrawing() {
  if (!renderer_) return;
  const Uint64 start = SDL_GetPerformanceCounter();
  renderer_->Finish();
  // Added to the present time that Frame measured, so call this after Frame, which clears the
  // phases.
  lastPhases_.finish += static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                        static_cast<double>(SDL_GetPerformanceFrequency());
}

double Application::IdleSeconds() {
  if (options_.unpaced || options_.frames > 0 || closed_ || world_->quitRequested()) return 0;
  const double idle = world_->IdleSeconds();  // asked each frame: it takes the wakes
  // After a drawn frame the loop goes straight on. If the next frame then finds nothing new,
  // drewLast_ is false and the world's own idle time is returned.
  return drewLast_ ? 0 : idle;
}

// Exit code 1 means the constructor failed and 2 an unknown scene; otherwise the frame loop's code
// is returned. EndRun is reached only when the loop has run.
int Application::Run() {
  if (!ok_) return 1;
  if (!options_.scene.empty() && !world_->HasScene(options_.scene)) {
    Log::Exception("Unknown scene " + options_.scene);
    return 2;
  }
  const int code = RunFrames();
  world_->EndRun();
  return code;
}

void Application::Start() {
  World::RunStartHooks();
  if (!options_.scene.empty()) world_->LoadScene(options_.scene);
}

}  // namespace engine
