#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers/core/LogCapture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiBuilder.h"
#include "platform/sdl/Application.h"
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
// sound off or on without failing, and the screenshot of the last frame.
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
  int frames = 0;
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
      void Update() override { ++*n; }
    };
    canvas.AddComponentWith<Counter>([&](Counter& c) { c.n = &frames; });
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(frames, 5);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 2000u);
  EXPECT_EQ(log.Count("Screenshot"), 0);
  EXPECT_EQ(log.Count("No font"), 0);
}

}  // namespace
