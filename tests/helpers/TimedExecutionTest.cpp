#include <gtest/gtest.h>

#include <vector>

#include "helpers/threading/Stopwatch.h"
#include "helpers/threading/TimedExecution.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/TestWorld.h"

namespace {

using testing_support::TestWorld;

struct Owner : engine::Behaviour {};

TEST(TimedExecution, ADelayOfZeroRunsInTheFirstFrameAfterTheCallNeverInsideIt) {
  TestWorld t;
  t.Frames(1);
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  std::vector<int64_t> ranIn;
  ExecuteDelayed(owner, [&] { ranIn.push_back(engine::Time::frameCount()); }, 0);
  EXPECT_TRUE(ranIn.empty());
  t.Frames(3);
  EXPECT_EQ(ranIn, std::vector<int64_t>{1});
}

TEST(TimedExecution, AnIntervalOfOneSecondRunsAboutEverySecondUntilTheOwnerGoes) {
  TestWorld t;  // 60 frames a second
  t.Frames(1);  // the call is made in frame 0, at 0 s
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  std::vector<int64_t> ranIn;
  auto handle = ExecuteWithInterval(owner, [&] { ranIn.push_back(engine::Time::frameCount()); }, 1, 1);
  t.Frames(200);  // up to frame 200
  EXPECT_EQ(ranIn, (std::vector<int64_t>{60, 120, 180}));
  owner.object().Destroy();
  t.Frames(100);
  EXPECT_EQ(ranIn.size(), 3u);
  EXPECT_FALSE(handle.IsRunning());
}

TEST(TimedExecution, TheIntervalCountsFromTheFrameInWhichTheActionRan) {
  TestWorld t(0.3);  // a coarse clock: each wait ends up to one frame late
  t.Frames(1);
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  std::vector<double> ranAt;
  ExecuteWithInterval(owner, [&] { ranAt.push_back(engine::Time::time()); }, 0.5f, 0.5f);
  t.Frames(10);
  // 0.6 (first frame past 0.5), then 0.6 + 0.6 each: the period drifts, it is not re-aligned.
  ASSERT_EQ(ranAt.size(), 5u);
  EXPECT_NEAR(ranAt[0], 0.6, 1e-9);
  EXPECT_NEAR(ranAt[1], 1.2, 1e-9);
  EXPECT_NEAR(ranAt[4], 3.0, 1e-9);
}

TEST(Stopwatch, ReportsElapsedGameTimeAsShortestFloatText) {
  TestWorld t(0.25);
  t.Frames(1);
  Stopwatch watch;
  EXPECT_EQ(watch.Line("x"), "0s: x");  // a new stopwatch counts from 0
  watch.Start();
  watch.LogTime("Current player: 1");
  watch.LogTime("Computed moves: 5");  // same frame: the clock has not moved
  t.Frames(5);
  watch.LogTime("All moves completed");
  const auto lines = t.log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "0s: Current player: 1");
  EXPECT_EQ(lines[1].text, "0s: Computed moves: 5");
  EXPECT_EQ(lines[2].text, "1.25s: All moves completed");
  EXPECT_EQ(lines[2].level, zolb::core::LogLevel::Info);
}

}  // namespace
