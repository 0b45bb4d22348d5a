/*
 * Checks the engine's contact with the system around it: the language read from the environment,
 * links refused, asset paths resolved and the log file written and rotated. Much of this goes
 * through process-wide state, namely environment variables, the assets directory and the log sink.
 * The log file tests therefore install the file as the sink, write through the ordinary log calls
 * and take the sink off again when they are done.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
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
    // A null value removes the variable while "" sets it to empty, two states the table tells
    // apart. All three are written for every case, so nothing carries over from the case before.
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
  // The content is no real picture, so the test passes only as long as LoadSprite finds the file
  // without failing on what is in it.
  std::ofstream(dir / "Sprites" / "Buttons" / "@1x" / "play_Hover.png") << "png";
  engine::Resources::SetAssetsDirectory(dir.string());
  auto sprite = engine::Resources::LoadSprite("Sprites/Buttons/@1x/play_Hover");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->path(), (dir / "Sprites" / "Buttons" / "@1x" / "play_Hover.png").string());
  EXPECT_EQ(engine::Resources::LoadSprite("Sprites/Buttons/@1x/play_Pressed"), nullptr);
  EXPECT_EQ(engine::Resources::LoadAudio("Sounds/none"), nullptr);
}

// Gives an empty string for a file that cannot be opened, so a missing log shows up as a failed
// comparison.
std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

const std::string kTime = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})";

TEST(LogFile, StartsWithTheVersionAndTimesEveryLineTheDebugLinesIncluded) {
  const std::string path = testing_support::TemporaryPath("logs/rummy.log");
  engine::LogFile::Install(path);
  zolb::core::Log::Info("Start AI turn");
  zolb::core::Log::Debug("Hover");
  zolb::core::Log::Exception("Unknown card with id 7");
  zolb::core::Log::SetSink({});
  // The match covers the whole file, so a missing, additional or reordered line fails, as does a
  // last line without its newline.
  const std::regex expected(kTime + " rummy " + Device::version() + " started\n" + kTime + R"( \[info\] Start AI turn\n)" +
                            kTime + R"( \[debug\] Hover\n)" + kTime + R"( \[exception\] Unknown card with id 7\n)");
  EXPECT_TRUE(std::regex_match(FileText(path), expected)) << FileText(path);
}

TEST(LogFile, IsRotatedAtItsLimitKeepingTheLastFiles) {
  const std::string path = testing_support::TemporaryPath("rummy.log");
  std::ofstream(path) << std::string(engine::LogFile::kRotateBytes, 'x');
  // Each kept file holds its own number, which makes the shift visible: after the start "1" is
  // found in .2 and "2" in .3, while the full file of x has become .1.
  for (int i = 1; i <= engine::LogFile::kKeptFiles; ++i) std::ofstream(path + "." + std::to_string(i)) << i;
  engine::LogFile::Install(path);
  // A full file from an earlier run moves aside at the start, the oldest kept file goes.
  EXPECT_EQ(std::filesystem::file_size(path + ".1"), engine::LogFile::kRotateBytes);
  EXPECT_EQ(FileText(path + ".2"), "1");
  EXPECT_EQ(FileText(path + ".3"), "2");
  EXPECT_FALSE(std::filesystem::exists(path + ".4"));
  // A long run rotates as it goes: no file grows past the limit by more than a line.
  const std::string line(1000, 'y');
  // Counts only the 1000 characters of each line, not the time and level before them, so the file
  // surely passes its limit. That rotation moves the log begun at Install to .1, the file of x to
  // .2 and "1" to .3.
  for (std::uintmax_t written = 0; written < engine::LogFile::kRotateBytes + 4096; written += line.size())
    zolb::core::Log::Debug(line);
  zolb::core::Log::SetSink({});
  EXPECT_TRUE(std::regex_search(FileText(path + ".1"), std::regex("^" + kTime + " rummy .* started\n")));
  EXPECT_EQ(std::filesystem::file_size(path + ".2"), engine::LogFile::kRotateBytes);
  EXPECT_EQ(FileText(path + ".3"), "1");
  EXPECT_LT(std::filesystem::file_size(path), engine::LogFile::kRotateBytes);
}

}  // namespace
