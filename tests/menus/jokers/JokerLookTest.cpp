// The jokers' control and dialogs as drawn headless at 1280x720: the daily offer over the
// dimmed table with its title and take button, then the get-more-jokers dialog with its texts, and
// the joker control in the bottom-right corner showing the reserve.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "menus/ModalDialog.h"
#include "menus/jokers/JokerDialogs.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/UiBuilder.h"
#include "platform/sdl/Application.h"
#include "tests/platform/PictureChecks.h"
#include "tests/menus/jokers/JokersTestSupport.h"

namespace {

using engine::Color;

const Color kBackground{0.05f, 0.15f, 0.09f, 1};
const Color kInk{0.10f, 0.12f, 0.11f, 1};

using testing_support::InkPixels;
using testing_support::Near;

TEST(JokerLook, TheOfferTheDialogAndTheControlShowTheirTexts) {
  testing_support::EnglishTexts english;
  const std::filesystem::path prefs = testing_support::TemporaryPath("p.sqlite3");
  engine::PlayerPrefs::UseFile(prefs.string());
  engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS);
  engine::AppOptions options;
  options.headless = true;
  options.unpaced = true;
  engine::Application app(options);
  ASSERT_TRUE(app.ok());
  engine::World::RunStartHooks();
  BonusManager* manager = nullptr;
  app.world().RegisterScene("Jokers", [&](engine::World&) {
    engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>().backgroundColor = kBackground;
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    manager = &rummy::BuildJokerControl(canvas);
    rummy::BuildFreeJokerDialog(canvas, manager);
  });
  app.world().LoadScene("Jokers");
  for (int i = 0; i < 90; ++i) app.Frame();  // the offer comes after a second
  engine::Picture offer;
  app.Frame(&offer);
  auto& world = app.world();
  const float lit = 1 - ModalDialog::SHADE_ALPHA;  // the table is dimmed behind the offer
  EXPECT_TRUE(Near(offer.At(10, 700), {kBackground.r * lit, kBackground.g * lit, kBackground.b * lit, 1}, 0.02f));
  EXPECT_GT(InkPixels(offer, *world.Find("free_daily_jokers"), kInk), 300);
  EXPECT_GT(InkPixels(offer, testing_support::Find(world, "Free jokers take"), kInk), 150) << "\"Get 3 jokers\"";

  testing_support::Tap(world, "Free jokers take");
  for (int i = 0; i < 30; ++i) app.Frame();
  manager->Show();
  for (int i = 0; i < 30; ++i) app.Frame();
  engine::Picture dialog;
  app.Frame(&dialog);
  EXPECT_GT(InkPixels(dialog, *world.Find("get_jokers"), kInk), 300);
  EXPECT_GT(InkPixels(dialog, testing_support::Find(world, "Get jokers close"), kInk), 100) << "\"Cancel\"";
  EXPECT_EQ(manager->labelAvaiableBonus->text, "Joker: 3");
  EXPECT_GT(InkPixels(dialog, testing_support::Find(world, "Joker button"), Color::Black()), 60);
  std::error_code ec;
  std::filesystem::remove_all(prefs.parent_path(), ec);
}

}  // namespace
