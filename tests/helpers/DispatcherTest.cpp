/*
 * Checks the queue that carries actions from any thread to the main thread, where they run during
 * a frame. Each test posts with RunOnMainThread, then advances the world with Frames and looks at
 * what ran and in which frame. Frame numbers start at 0, so an action posted before the first
 * frame reports 0. Worker threads are joined, or waited for with atomics, before their results are
 * checked.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "helpers/threading/Dispatcher.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/TestWorld.h"

namespace {

using testing_support::TestWorld;

struct DispatcherTest : ::testing::Test {
  TestWorld t;
  // The member t is built before this body runs, so the start hooks find a world in which to make
  // the dispatcher.
  DispatcherTest() { engine::World::RunStartHooks(); }
};

TEST_F(DispatcherTest, IsMadeOnceAtStartAndSurvivesSceneChanges) {
  Dispatcher* first = Dispatcher::instance;
  ASSERT_NE(first, nullptr);
  engine::World::RunStartHooks();  // a second start changes nothing
  EXPECT_EQ(Dispatcher::instance, first);
  EXPECT_EQ(first->object().name, "Dispatcher");
  t.world.RegisterScene("Other", [](engine::World&) {});
  t.world.LoadScene("Other");
  int ran = 0;
  Dispatcher::RunOnMainThread([&] { ++ran; });
  t.Frames(1);
  EXPECT_EQ(Dispatcher::instance, first);
  EXPECT_EQ(ran, 1);
}

TEST_F(DispatcherTest, APostFromAnotherThreadWakesASleepingWorld) {
  t.Frames(1);
  ASSERT_GT(t.world.IdleSeconds(), 1e9);
  int ran = 0;
  // Joining first makes sure that the post is in the queue before the idle time is read.
  std::thread([&] { Dispatcher::RunOnMainThread([&] { ++ran; }); }).join();
  EXPECT_EQ(t.world.IdleSeconds(), 0);
  t.Frames(1);
  EXPECT_EQ(ran, 1);
}

TEST_F(DispatcherTest, ActionsFromManyThreadsRunOnceEachInPostingOrderPerThread) {
  constexpr int kThreads = 8, kPerThread = 2000;
  std::vector<std::vector<int>> seen(kThreads);  // touched only on the main thread
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  std::atomic<int> finishedThreads{0};
  std::vector<std::thread> posters;
  for (int p = 0; p < kThreads; ++p)
    posters.emplace_back([&, p] {
      for (int i = 0; i < kPerThread; ++i)
        Dispatcher::RunOnMainThread([&, p, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[p].push_back(i);
        });
      // Counted after the thread's last post, so once all are counted no further post can come.
      ++finishedThreads;
    });
  // The main thread drains while the posters are still posting.
  while (finishedThreads < kThreads) t.Frames(1);
  for (auto& poster : posters) poster.join();
  // The last drain in the loop may have run just before the final posts, so one more frame picks
  // up the rest.
  t.Frames(1);
  EXPECT_EQ(offMain, 0);
  for (int p = 0; p < kThreads; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(kPerThread)) << p;
    // Finding i at place i rules out lost, doubled and swapped actions of one thread; the order
    // between threads is left open.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[p][i], i) << p;
  }
}

TEST_F(DispatcherTest, RunsBeforeTheStartStepsSoThatWhatItMakesStartsInTheSameFrame) {
  struct Made : engine::Behaviour {
    int64_t startedIn = -1;
    void Start() override { startedIn = engine::Time::frameCount(); }
  };
  Made* made = nullptr;
  Dispatcher::RunOnMainThread([&] { made = &engine::SceneObject::Create("made").AddComponent<Made>(); });
  t.Frames(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->startedIn, 0);
}

TEST_F(DispatcherTest, ThreeActionsFromAWorkerRunInOrderInTheNextFrame) {
  std::vector<int> order;
  std::thread([&] {
    // i is copied because the loop has moved on, and the worker has ended, by the time the action
    // runs.
    for (int i = 1; i <= 3; ++i) Dispatcher::RunOnMainThread([&order, i] { order.push_back(i); });
  }).join();
  EXPECT_TRUE(order.empty());
  t.Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // A further frame shows that actions leave the queue once they have run.
  t.Frames(1);
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(DispatcherTest, AFailingActionIsLoggedAndTheNextStillRunsInTheSameFrame) {
  bool next = false;
  Dispatcher::RunOnMainThread([] { throw std::runtime_error("reward failed"); });
  Dispatcher::RunOnMainThread([&] { next = true; });
  Dispatcher::RunOnMainThread(nullptr);  // ignored
  t.Frames(1);
  EXPECT_TRUE(next);
  // A single line means that the null action was dropped without a log entry.
  ASSERT_EQ(t.log.Lines().size(), 1u);
  EXPECT_EQ(t.log.Lines()[0].level, zolb::core::LogLevel::Exception);
  EXPECT_EQ(t.log.Lines()[0].text, "reward failed");
}

TEST_F(DispatcherTest, WhatAnActionPostsRunsInALaterFrame) {
  std::vector<int64_t> frames;
  Dispatcher::RunOnMainThread([&] {
    frames.push_back(engine::Time::frameCount());
    Dispatcher::RunOnMainThread([&] { frames.push_back(engine::Time::frameCount()); });
  });
  t.Frames(2);
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 1}));
}

TEST_F(DispatcherTest, APostMadeDuringTheDrainRunsInTheNextFrame) {
  std::atomic<bool> draining{false}, posted{false};
  std::atomic<int64_t> ranIn{-1};
  std::thread worker([&] {
    while (!draining) std::this_thread::yield();
    Dispatcher::RunOnMainThread([&] { ranIn = engine::Time::frameCount(); });
    posted = true;
  });
  // The two flags force the order: the drain starts, the worker posts, and only then does this
  // action return. If posting had to wait for the drain to end, both threads would wait for each
  // other forever.
  Dispatcher::RunOnMainThread([&] {
    draining = true;
    while (!posted) std::this_thread::yield();  // the worker posts while this drain runs
  });
  t.Frames(1);
  worker.join();
  // The drain of frame 0 did not pick up the late post.
  EXPECT_EQ(ranIn, -1);
  t.Frames(1);
  EXPECT_EQ(ranIn, 1);
}

TEST_F(DispatcherTest, WorkRunsAsyncOnAnotherThreadAndReportsBack) {
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> onWorker{false};
  int reported = 0;
  Dispatcher::RunAsync(
      [&](std::any state) {
        onWorker = std::this_thread::get_id() != mainThread;
        // The cast must name the exact type stored, here the int 41.
        const int value = std::any_cast<int>(state);
        // value is copied because the worker's function returns before this runs. reported is
        // touched only on the main thread and so needs no atomic.
        Dispatcher::RunOnMainThread([&reported, value] { reported = value; });
      },
      41);
  // Gives the worker at least two seconds before the test fails, and stops as soon as the result
  // is in.
  for (int i = 0; i < 2000 && reported == 0; ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(reported, 41);
}

}  // namespace
