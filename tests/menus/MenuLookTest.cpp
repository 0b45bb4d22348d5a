#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "menus/mainmenu/MainMenuScene.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/Application.h"
#include "tests/platform/PictureChecks.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Color;
using testing_support::InkPixels;
using testing_support::Near;

// The menu scene as drawn headless at 1280x720: the table colour around the panels, the
// panels in their places, the title and the labels in ink, the umlaut of "Lautstärke" drawn.
TEST(MenuLook, TheMenuShowsItsPanelsAndTextsWhereTheLayoutPutsThem) {
  setenv("LANG", "de_DE.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  engine::PlayerPrefs::UseFile(testing_support::TemporaryPath("p.sqlite3"));
  engine::PlayerPrefs::SetInt("zolb.user_consent", 1);  // past the first start's consent dialog
  engine::AppOptions options;
  options.headless = true;
  options.unpaced = true;
  engine::Application app(options);
  ASSERT_TRUE(app.ok());
  engine::World::RunStartHooks();
  app.world().RegisterScene("MainMenu", rummy::BuildMainMenuScene);
  app.world().LoadScene("MainMenu");
  for (int i = 0; i < 3; ++i) app.Frame();
  engine::Picture picture;
  app.Frame(&picture);
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 720);
  const Color table{0.11f, 0.40f, 0.24f, 1};
  EXPECT_TRUE(Near(picture.At(10, 10), table));
  EXPECT_TRUE(Near(picture.At(1270, 710), table));
  const Color panel{0.97f * 0.96f + 0.11f * 0.04f, 0.96f * 0.96f + 0.40f * 0.04f, 0.92f * 0.96f + 0.24f * 0.04f, 1};
  EXPECT_TRUE(Near(picture.At(355, 92), panel));  // inside the left panel, below its labels
  EXPECT_TRUE(Near(picture.At(640, 360), table));  // the gap between the panels
  auto& world = app.world();
  EXPECT_GT(InkPixels(picture, *world.Find("Title"), Color::White()), 500);
  EXPECT_GT(InkPixels(picture, *world.Find("new_game"), {0.12f, 0.14f, 0.13f, 1}), 300);
  const auto* volume = world.Find("Volume");
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->GetComponent<engine::Text>()->text, "Lautstärke");
  EXPECT_GT(InkPixels(picture, *volume, {0.12f, 0.14f, 0.13f, 1}), 200);
}

}  // namespace
