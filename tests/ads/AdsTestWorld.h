// A test world for the ad mediation: fixed one-second frames (so pacing times are exact), the
// dispatcher started, the simulated network answering at once, the remote configuration
// reading the project's built-in defaults, and every class-wide state of a run forgotten.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "ads/AdMediator.h"
#include "platform/adsdk/SimulatedNetwork.h"
#include "platform/engine/Device.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "tests/platform/TestWorld.h"

namespace testing_support {

// The ad mediation's surroundings in a test world that exists already: the dispatcher started,
// the simulated network answering at once, the remote configuration reading the project's
// built-in defaults, and every class-wide state of a run forgotten, before and after.
struct SimulatedAds {
  SimulatedAds() {
    engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS);
    engine::World::RunStartHooks();
    adsdk::SimulatedNetwork::Reset();
    adsdk::SimulatedNetwork::SetDefaultScript({.fills = true, .latencyMs = 0});
    remoteconfig::RemoteConfig::Instance().Reset();
    remoteconfig::RemoteConfig::Instance().SetUrl("");
    zolb::AdMediator::AdMediator::ResetRun();
  }
  ~SimulatedAds() {
    // Outcomes still under way must not reach the next test's objects.
    adsdk::SimulatedNetwork::WaitIdle();
    adsdk::SimulatedNetwork::Reset();
    zolb::AdMediator::AdMediator::ResetRun();
  }
  SimulatedAds(const SimulatedAds&) = delete;
  SimulatedAds& operator=(const SimulatedAds&) = delete;
};

struct AdsTestWorld {
  TestWorld t{1.0};
  SimulatedAds ads;

  // Lets every scripted outcome be raised and everything it posted run on the main thread.
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      adsdk::SimulatedNetwork::WaitIdle();
      t.Frames(1);
    }
  }
  // Steps frames (with short pauses for worker threads) until `done`, at most about 5 s.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2500 && !done(); ++i) {
      Settle(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Advances the frame clock to `seconds`.
  void AdvanceTo(double seconds) {
    while (t.world.time() + 0.5 < seconds) t.Frames(1);
  }
};

}  // namespace testing_support
