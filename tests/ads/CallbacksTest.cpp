/*
 * Checks the wrappers that carry ad callbacks from other threads to the main thread. RewardOnce
 * passes the first report and logs later ones; ClosedWrapper passes its action on. Neither runs
 * the action before the next frame, so each test looks both before and after Frames(1).
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads/MainThreadCallbacks.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using namespace zolb::AdMediator;

struct CallbacksTest : ::testing::Test {
  testing_support::AdsTestWorld ads;
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(CallbacksTest, ARewardReportedTwicePassesOnceOnTheMainThread) {
  int rewards = 0;
  bool onMain = false;
  Action reward = RewardOnce([&] {
    ++rewards;
    onMain = std::this_thread::get_id() == mainThread;
  });
  reward();
  reward();
  EXPECT_EQ(rewards, 0) << "the reward waits for the main thread";
  ads.t.Frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(ads.t.log.Count("Already rewarded, skip doubled reward"), 1);
}

TEST_F(CallbacksTest, ARewardReportedFromTwoThreadsAtOncePassesOnce) {
  constexpr int kShows = 200;
  int rewards = 0;  // main thread only
  for (int show = 0; show < kShows; ++show) {
    Action reward = RewardOnce([&] { ++rewards; });
    // Holds both threads in a spin until they are released together, which makes their reports
    // likely to collide.
    std::atomic<bool> go{false};
    auto report = [&] {
      while (!go.load()) std::this_thread::yield();
      reward();
    };
    std::thread rewarded(report), completed(report);
    go.store(true);
    rewarded.join();
    completed.join();
  }
  ads.t.Frames(1);
  EXPECT_EQ(rewards, kShows);
  // Each of the 200 shows gets two reports, so exactly one is dropped per show.
  EXPECT_EQ(ads.t.log.Count("Already rewarded, skip doubled reward"), kShows);
}

TEST_F(CallbacksTest, AClosedAdRunsItsActionOnTheMainThread) {
  bool ran = false, onMain = false;
  Action closed = ClosedWrapper([&] {
    ran = true;
    onMain = std::this_thread::get_id() == mainThread;
  });
  std::thread sdk(closed);
  sdk.join();
  EXPECT_FALSE(ran);
  ads.t.Frames(1);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(onMain);
}

}  // namespace
