// A world for tests: fixed-step clock, a 1280x720 screen, a preference store in a fresh
// temporary file, and the log captured.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/LogCapture.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"

namespace testing_support {

inline std::string TemporaryPath(const std::string& name) {
  static int counter = 0;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("rummy-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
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
