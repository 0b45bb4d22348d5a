#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "core/LogCapture.h"
#include "platform/engine/Device.h"
#include "platform/engine/LogFile.h"
#include "platform/engine/Sprite.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Device;
using engine::SystemLanguage;

TEST(Device, TakesTheLanguageFromTheLocaleEnvironmentInPosixOrder) {
  struct Case {
    const char *all, *messages, *lang;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", SystemLanguage::German},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", SystemLanguage::French},
      {"ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", SystemLanguage::Russian},
      {"", nullptr, "en_US", SystemLanguage::English},  // empty counts as unset
      {nullptr, nullptr, "C", SystemLanguage::English},
      {nullptr, nullptr, "nl_NL.UTF-8", SystemLanguage::Unknown},
      {nullptr, nullptr, nullptr, SystemLanguage::English},
  };
  for (const Case& c : cases) {
    auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    set("LC_ALL", c.all);
    set("LC_MESSAGES", c.messages);
    set("LANG", c.lang);
    EXPECT_EQ(Device::systemLanguage(), c.expected) << (c.lang ? c.lang : "none");
  }
  EXPECT_EQ(Device::platform(), engine::RuntimePlatform::Other);
  EXPECT_FALSE(Device::isEditor());
}

TEST(Device, RefusesToOpenTextsThatWouldBeReadAsOptions) {
  zolb::core::LogCapture log;
  EXPECT_FALSE(Device::OpenURL("--version"));
  EXPECT_FALSE(Device::OpenURL(""));
  EXPECT_EQ(log.Count("Not a link to open: "), 2);
}

// A build tree keeps the assets next to the program, an install in its data folder beside the
// program's folder, so that a moved or packaged install finds them too.
TEST(Resources, LooksForTheAssetsNextToTheProgramThenInTheInstallsDataFolder) {
  EXPECT_EQ(engine::Resources::AssetsCandidates("/opt/games/bin"),
            (std::vector<std::string>{"/opt/games/bin/assets", "/opt/games/share/rummy/assets"}));
}

TEST(Resources, LoadsPicturesFromTheAssetsByPathWithoutExtension) {
  const auto dir = std::filesystem::path(testing_support::TemporaryPath("assets"));
  std::filesystem::create_directories(dir / "Sprites" / "Buttons" / "@1x");
  std::ofstream(dir / "Sprites" / "Buttons" / "@1x" / "play_Hover.png") << "png";
  engine::Resources::SetAssetsDirectory(dir.string());
  auto sprite = engine::Resources::LoadSprite("Sprites/Buttons/@1x/play_Hover");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->path(), (dir / "Sprites" / "Buttons" / "@1x" / "play_Hover.png").string());
  EXPECT_EQ(engine::Resources::LoadSprite("Sprites/Buttons/@1x/play_Pressed"), nullptr);
  EXPECT_EQ(engine::Resources::LoadAudio("Sounds/none"), nullptr);
}

TEST(LogFile, WritesEveryLineWithItsLevelToTheFile) {
  const std::string path = testing_support::TemporaryPath("logs/rummy.log");
  engine::LogFile::Install(path);
  zolb::core::Log::Info("Start AI turn");
  zolb::core::Log::Exception("Unknown card with id 7");
  zolb::core::Log::SetSink({});
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "[info] Start AI turn\n[exception] Unknown card with id 7\n");
}

}  // namespace
