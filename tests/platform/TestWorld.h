// A world for tests: fixed-step clock, a 1280x720 screen, a preference store in a fresh
// temporary file, and the log captured.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "core/LogCapture.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"

namespace testing_support {

// A path in a fresh folder of this test process. Process ids come round again, so a folder
// left by an earlier process with the same id is emptied first: a test must never read an old
// run's store.
inline std::string TemporaryPath(const std::string& name) {
  static int counter = 0;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("rummy-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Every file of a folder with its bytes, to tell whether anything in it changed.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ostringstream bytes;
    bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

struct TestWorld {
  explicit TestWorld(double step = 1.0 / 60.0)
      : prefs(TemporaryPath("prefs.sqlite3")), world(std::make_unique<engine::FixedStepClock>(step)) {
    engine::PlayerPrefs::UseFile(prefs);
    world.SetScreenSize(1280, 720);
  }
  ~TestWorld() {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(prefs).parent_path(), ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  zolb::core::LogCapture log;
  std::string prefs;
  engine::World world;
};

}  // namespace testing_support
