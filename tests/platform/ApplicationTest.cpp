#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/LogCapture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiBuilder.h"
#include "platform/sdl/Application.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/platform/PictureChecks.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::AppOptions;

std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "rummy");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return engine::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Application, ReadsItsCommandLine) {
  std::string error;
  auto o = Parse({"--headless", "--scene", "MainMenu", "--frames", "30", "--screenshot", "x.png", "--unpaced"}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->unpaced);
  EXPECT_EQ(o->scene, "MainMenu");
  EXPECT_EQ(o->frames, 30);
  EXPECT_EQ(o->screenshot, "x.png");
  EXPECT_EQ(Parse({"--screenshot", "y.png"}, error)->frames, 1);  // a screenshot needs a frame
  EXPECT_EQ(Parse({"--size", "1600x900"}, error)->width, 1600);
  for (const auto& bad : std::vector<std::vector<std::string>>{{"--frames", "0"}, {"--frames", "3x"}, {"--scene"}, {"--fullscreen"}, {"--size", "99x99"}, {"--size", "800x600x"}}) {
    error.clear();
    EXPECT_FALSE(Parse(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

// The whole front end without a display: window, drawing of sprites and texts with umlauts,
// sound off or on without failing, the screenshot of the last frame and the end of the run.
TEST(Application, RunsHeadlessAndWritesTheLastFrameAsPng) {
  engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("p.sqlite3"));
  const std::string shot = testing_support::TemporaryPath("shot.png");
  zolb::core::LogCapture log;
  AppOptions options;
  options.headless = true;
  options.unpaced = true;
  options.frames = 5;
  options.screenshot = shot;
  options.scene = "Test";
  engine::Application app(options);
  ASSERT_TRUE(app.ok());
  int frames = 0, endsOfRun = 0;
  app.world().RegisterScene("Test", [&](engine::World&) {
    auto& cam = engine::SceneObject::Create("cam");
    cam.localPosition = {0, 0, -10};
    cam.AddComponent<engine::Camera>();
    auto& card = engine::SceneObject::Create("card").AddComponent<engine::SpriteRenderer>();
    card.sprite = engine::Sprite::RoundedRect(10, 2, {0, 0, 0, 1});
    card.size = {1.4f, 2};
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    engine::ui::CreateText(canvas, "t", "Lautstärke Spielvorschläge", 40);
    struct Counter : engine::Behaviour {
      int* n = nullptr;
      int* ends = nullptr;
      void Update() override { ++*n; }
      void OnApplicationQuit() override { ++*ends; }
    };
    canvas.AddComponentWith<Counter>([&](Counter& c) {
      c.n = &frames;
      c.ends = &endsOfRun;
    });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(endsOfRun, 1);  // told once, after the last frame
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 2000u);
  EXPECT_EQ(log.Count("Screenshot"), 0);
  EXPECT_EQ(log.Count("No font"), 0);
}

// A headless, unpaced application whose world has a camera on a black background, 72 pixels a
// unit at the default 1280x720.
std::unique_ptr<engine::Application> HeadlessAppWithCamera() {
  engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("p.sqlite3"));
  AppOptions options;
  options.headless = true;
  options.unpaced = true;
  auto app = std::make_unique<engine::Application>(options);
  auto& cam = engine::SceneObject::Create("cam");
  cam.localPosition = {0, 0, -10};
  cam.AddComponent<engine::Camera>().backgroundColor = engine::Color::Black();
  return app;
}

// World sprites land where the camera puts them: a thin bar turned by 90 degrees stands
// upright, and the nearer of two overlapping sprites covers the farther one.
TEST(Application, DrawsTurnedSpritesAndNearerOnesOnTop) {
  auto app = HeadlessAppWithCamera();
  ASSERT_TRUE(app->ok());
  auto& bar = engine::SceneObject::Create("bar");
  bar.localPosition = {-3, 0, 0};
  bar.localRotation = engine::Quaternion::AroundZ(90);
  bar.AddComponent<engine::SpriteRenderer>().size = {4, 0.2f};
  auto sprite = engine::Sprite::RoundedRect(4);
  for (auto [name, x, z, color] : {std::tuple{"far", 3.0f, 1.0f, engine::Color{1, 0, 0, 1}},
                                   std::tuple{"near", 3.5f, 0.0f, engine::Color{0, 0, 1, 1}}}) {
    auto& card = engine::SceneObject::Create(name);
    card.localPosition = {x, 0, z};
    auto& r = card.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.color = color;
    r.size = {1.4f, 2};
  }
  engine::Picture picture;
  app->Frame(&picture);
  const int cx = 640 - 3 * 72, cy = 360;
  EXPECT_EQ(picture.At(cx, cy + 100), engine::Color::White());  // along the turned bar
  EXPECT_EQ(picture.At(cx + 100, cy), engine::Color::Black());  // where it would lie unturned
  EXPECT_EQ(picture.At(640 + int(3.3f * 72), 360), (engine::Color{0, 0, 1, 1}));  // overlap: the near one
  EXPECT_EQ(picture.At(640 + int(2.5f * 72), 360), (engine::Color{1, 0, 0, 1}));  // the far one's own part
}

// A frame that would show what is on the screen already is neither drawn nor presented; any
// change to what is drawn (a colour, a text, a picture's pixels, a position) draws the next
// one, and a screenshot always gets the exact frame.
TEST(Application, DrawsAFrameOnlyWhenWhatItShowsChanged) {
  auto owned = HeadlessAppWithCamera();
  engine::Application& app = *owned;
  ASSERT_TRUE(app.ok());
  auto& card = engine::SceneObject::Create("card");
  auto& sprite = card.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = std::make_shared<engine::Sprite>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  sprite.size = {2, 2};
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& label = engine::ui::CreateText(canvas, "t", "12", 40);

  app.Frame();
  ASSERT_EQ(app.framesDrawn(), 1);
  for (int i = 0; i < 3; ++i) app.Frame();
  EXPECT_EQ(app.framesDrawn(), 1) << "nothing changed";

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"colour", [&] { sprite.color = {1, 0, 0, 1}; }},
      {"text", [&] { label.text = "13"; }},
      {"pixels", [&] { sprite.sprite->Replace({255, 0, 255, 255}); }},
      {"position", [&] { card.localPosition = {0.5f, 0, 0}; }},
  };
  for (const auto& [what, change] : changes) {
    const int64_t before = app.framesDrawn();
    change();
    app.Frame();
    EXPECT_EQ(app.framesDrawn(), before + 1) << what;
    app.Frame();
    EXPECT_EQ(app.framesDrawn(), before + 1) << what << " shown once";
  }

  engine::Picture picture;
  app.Frame(&picture);
  EXPECT_EQ(app.framesDrawn(), 6) << "a screenshot is drawn";
  EXPECT_EQ(picture.At(640 + 36, 360), (engine::Color{1, 0, 0, 1})) << "magenta pixels tinted red";
  EXPECT_EQ(picture.At(640 - 72 + 10, 360), engine::Color::Black());
}


// A sliced picture of 8 x 8 pixels: a red rim 2 pixels wide around blue of `middleAlpha`.
std::shared_ptr<engine::Sprite> RimmedPicture(uint8_t middleAlpha) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool rim = x < 2 || y < 2 || x > 5 || y > 5;
      rgba.insert(rgba.end(), {uint8_t(rim ? 255 : 0), 0, uint8_t(rim ? 0 : 255), rim ? uint8_t(255) : middleAlpha});
    }
  auto sprite = std::make_shared<engine::Sprite>(8, 8, rgba);
  sprite->sliceBorder = 2;
  return sprite;
}

// Under a scale animation (a dialog popping up) an element is its picture at rest, shrunk: a
// sliced panel keeps its rim colour on its edges and its fill inside the scaled rectangle, and
// a wrapped text keeps its line breaks instead of being laid out again at each size.
TEST(Application, DrawsAScaledElementAsItsPictureAtRestShrunk) {
  auto app = HeadlessAppWithCamera();
  ASSERT_TRUE(app->ok());
  auto sprite = RimmedPicture(255);
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& dialog = engine::ui::CreateRect(canvas, "dialog");
  dialog.Place({0.5f, 0.5f}, {0, 0}, {600, 400});
  auto& panel = engine::ui::CreateImage(dialog.object(), "panel", engine::Color::White(), sprite);
  engine::ui::Layout(panel).Stretch();
  auto& text = engine::ui::CreateText(dialog.object(), "text",
                                      "A text long enough to be broken into several lines at this width", 40,
                                      engine::Color::White());
  engine::ui::Layout(text).Place({0.5f, 0.5f}, {0, 0}, {400, 300});

  // Lines of white ink in the column band x0..x1, counted from the top.
  auto lines = [](const engine::Picture& p, int x0, int x1) {
    int count = 0;
    bool inLine = false;
    for (int y = 0; y < p.height; ++y) {
      bool ink = false;
      for (int x = x0; x < x1 && !ink; ++x) ink = testing_support::Near(p.At(x, y), engine::Color::White(), 0.3f);
      count += ink && !inLine;
      inLine = ink;
    }
    return count;
  };
  const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  engine::Picture rest, half;
  app->Frame(&rest);
  dialog.object().localScale = {0.5f, 0.5f, 1};
  app->Frame(&half);

  // At rest: 600 x 400 around the centre (640, 360), y up.
  EXPECT_EQ(rest.At(341, 360), red) << "left rim";
  EXPECT_EQ(rest.At(640, 559), red) << "top rim";
  EXPECT_EQ(rest.At(345, 540), blue) << "fill inside the corner";
  // At half: 300 x 200, the rim shrunk to one pixel.
  EXPECT_TRUE(testing_support::Near(half.At(490, 360), red, 0.1f)) << "left rim";
  EXPECT_TRUE(testing_support::Near(half.At(640, 459), red, 0.1f)) << "top rim";
  EXPECT_TRUE(testing_support::Near(half.At(492, 440), blue, 0.1f)) << "fill";
  EXPECT_EQ(half.At(480, 360), engine::Color::Black()) << "outside the shrunk panel";
  EXPECT_EQ(half.At(345, 540), engine::Color::Black());

  const int restLines = lines(rest, 440, 840);
  EXPECT_GE(restLines, 3);
  EXPECT_EQ(lines(half, 540, 740), restLines);
}

// A large sliced frame keeps its rim; a wholly transparent middle shows what lies behind, and
// a middle with any colour at all, however faint, is drawn.
TEST(Application, DrawsTheMiddleOfASlicedFrameOnlyWhereItShowsSomething) {
  for (const uint8_t middleAlpha : {0, 40}) {
    auto app = HeadlessAppWithCamera();
    ASSERT_TRUE(app->ok());
    auto sprite = RimmedPicture(middleAlpha);
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    auto& frame = engine::ui::CreateImage(canvas, "frame", engine::Color::White(), sprite);
    engine::ui::Layout(frame).Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    engine::Picture picture;
    app->Frame(&picture);
    EXPECT_EQ(picture.At(341, 360), (engine::Color{1, 0, 0, 1})) << "left rim, middle alpha " << int(middleAlpha);
    const engine::Color middle = picture.At(640, 360);
    if (middleAlpha == 0)
      EXPECT_EQ(middle, engine::Color::Black());
    else
      EXPECT_TRUE(testing_support::Near(middle, {0, 0, 40 / 255.0f, 1}, 0.02f)) << middle.b;
  }
}
}  // namespace

namespace {

// A window (SDL's offscreen driver standing in for a display, not --headless) remembers its
// size, place and full-screen state in the preference store; --size overrides the size.
TEST(Application, AWindowRemembersItsSizeAndFullScreenAcrossRuns) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("p.sqlite3"));
  using engine::PlayerPrefs;
  AppOptions options;
  options.unpaced = true;
  options.width = 900;
  options.height = 700;
  {
    engine::Application first(options);
    ASSERT_TRUE(first.ok());
    first.SetWindowIcon([] { return engine::Picture{2, 2, std::vector<uint8_t>(16, 255)}; });
  }
  EXPECT_EQ(PlayerPrefs::GetInt("window_width"), 900);
  EXPECT_EQ(PlayerPrefs::GetInt("window_height"), 700);
  EXPECT_TRUE(PlayerPrefs::HasKey("window_x"));
  EXPECT_EQ(PlayerPrefs::GetInt("window_fullscreen", -1), 0);

  // Without --size the next run opens at the remembered size, and keeps full screen.
  AppOptions plain;
  plain.unpaced = true;
  {
    engine::Application second(plain);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.world().screenWidth(), 900);
    EXPECT_EQ(second.world().screenHeight(), 700);
    second.ToggleFullScreen();
  }
  EXPECT_EQ(PlayerPrefs::GetInt("window_fullscreen"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("window_width"), 900) << "the size of the window, not of the screen";

  AppOptions sized = plain;
  sized.width = 1000;
  sized.height = 600;
  sized.sizeGiven = true;
  {
    engine::Application third(sized);
    ASSERT_TRUE(third.ok());
    third.ToggleFullScreen();  // opened full screen as stored, now back to the window
  }
  EXPECT_EQ(PlayerPrefs::GetInt("window_fullscreen"), 0);

  // A headless run neither reads nor writes the placement.
  PlayerPrefs::SetInt("window_width", 333);
  AppOptions headless = plain;
  headless.headless = true;
  {
    engine::Application fourth(headless);
    ASSERT_TRUE(fourth.ok());
    EXPECT_EQ(fourth.world().screenWidth(), 1280);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("window_width"), 333);
}

// The sound device is opened at the first sound, not when the game starts, and only once:
// without a device the first sound says so and the rest are silent.
TEST(SdlAudio, OpensTheDeviceAtTheFirstSoundAndTriesOnce) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::optional<std::string> before = driver ? std::optional<std::string>(driver) : std::nullopt;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  zolb::core::LogCapture log;
  {
    engine::SdlAudio audio;
    audio.SetMasterVolume(0.5f);
    EXPECT_EQ(log.Count("Sound is off"), 0);
    const auto tone = engine::AudioClip::Tone(440, 0.01f);
    audio.Play(*tone, 1);
    EXPECT_EQ(log.Count("Sound is off"), 1);
    audio.Play(*tone, 1);
    EXPECT_EQ(log.Count("Sound is off"), 1);
  }
  if (before)
    setenv("SDL_AUDIODRIVER", before->c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
