// Test support for the jokers: English texts, remote values from a defaults document of the
// test's own, a local clock standing on a chosen day, taps on objects by name and a count of
// an object's animations played.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "menus/jokers/FreeJokerDialogController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TweenAnimation.h"
#include "platform/engine/World.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "tests/platform/TestWorld.h"

namespace testing_support {

struct EnglishTexts {
  EnglishTexts() {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "en_US.UTF-8", 1);
  }
};

// The remote configuration reads `document` (a JSON object) as its built-in defaults.
struct RemoteValues {
  explicit RemoteValues(const std::string& document) {
    assets = TemporaryPath("assets");
    std::filesystem::create_directories(assets / "remoteconfig");
    std::ofstream(assets / remoteconfig::RemoteConfig::kDefaultsAsset) << document;
    engine::Resources::SetAssetsDirectory(assets.string());
    remoteconfig::RemoteConfig::Instance().Reset();
    remoteconfig::RemoteConfig::Instance().SetUrl("");
  }
  ~RemoteValues() {
    engine::Resources::SetAssetsDirectory("");
    remoteconfig::RemoteConfig::Instance().Reset();
    std::error_code ec;
    std::filesystem::remove_all(assets.parent_path(), ec);
  }
  std::filesystem::path assets;
};

// The free-joker offer's clock reads `now` until the end of the test.
struct LocalClockAt {
  explicit LocalClockAt(LocalDateTime start) : now(start) {
    rummy::FreeJokerDialogController::clock = [this] { return now; };
  }
  ~LocalClockAt() { rummy::FreeJokerDialogController::clock = LocalDateTime::Now; }
  LocalDateTime now;
};

inline engine::SceneObject& Find(const engine::World& world, const std::string& name) {
  engine::SceneObject* found = world.Find(name);
  if (!found) throw std::runtime_error("no object " + name);
  return *found;
}

inline void Tap(engine::World& world, const std::string& name) {
  world.input().Tap(Find(world, name).GetComponent<engine::RectTransform>()->worldRect().center());
}

// Adds an animation to `object` that counts in `plays` how often it is played to its end.
inline void CountPlays(engine::SceneObject& object, int& plays) {
  object.AddComponentWith<engine::TweenAnimation>([&plays](engine::TweenAnimation& animation) {
    animation.make = [&plays](engine::SceneObject&) {
      auto tween = engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1, 0.1f);
      tween->OnComplete([&plays] { ++plays; });
      return tween;
    };
  });
}

// A dialog counts as open once it has grown to more than half its size.
inline bool IsOpen(const engine::World& world, const std::string& dialog) {
  return Find(world, dialog).localScale.x > 0.5f;
}

}  // namespace testing_support
