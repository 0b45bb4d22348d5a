// How long the world lets a front end sleep after a frame: never while something moves or
// waits to be looked at, until the next timer, and for good when nothing is due.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"
#include "tests/platform/TestWorld.h"

namespace {

using testing_support::TestWorld;
constexpr double kForever = std::numeric_limits<double>::infinity();

struct Owner : engine::Behaviour {};

engine::Routine Sleep(double seconds) { co_await engine::WaitForSeconds(seconds); }
engine::Routine Poll() { co_await engine::WaitUntil([] { return false; }); }

TEST(Idle, NothingDueSleepsUntilWokenAndAWakeCountsOnce) {
  TestWorld t;
  t.Frames(2);
  EXPECT_EQ(t.world.IdleSeconds(), kForever);
  std::thread([] { engine::World::Wake(); }).join();
  EXPECT_EQ(t.world.IdleSeconds(), 0);
  EXPECT_EQ(t.world.IdleSeconds(), kForever);
}

TEST(Idle, TimedWaitsAndWakeRequestsSetTheNextFrame) {
  TestWorld t;
  t.Frames(1);
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  owner.StartCoroutine(Sleep(2.0));
  t.Frames(60);  // one second has passed
  EXPECT_NEAR(t.world.IdleSeconds(), 1.0, 1e-6);
  t.world.WakeAt(t.world.time() + 0.25);
  EXPECT_NEAR(t.world.IdleSeconds(), 0.25, 1e-6);
  // A request holds for the answer after it only: it is asked anew in each frame.
  EXPECT_NEAR(t.world.IdleSeconds(), 1.0, 1e-6);
  t.world.KeepAwake();
  EXPECT_EQ(t.world.IdleSeconds(), 0);
  t.Frames(61);
  EXPECT_EQ(t.world.IdleSeconds(), kForever);  // the routine has ended
}

TEST(Idle, MovementInputScenesAndPolledWaitsTakeTheNextFrame) {
  struct Case {
    const char* what;
    void (*make)(TestWorld&);
  };
  const Case cases[] = {
      {"a playing animation",
       [](TestWorld&) { engine::Tweens::Move(engine::SceneObject::Create("card"), {5, 0, 0}, 1.0f); }},
      {"input not yet routed", [](TestWorld& t) { t.world.input().PointerDown({10, 10}); }},
      {"a scene to load", [](TestWorld& t) {
         t.world.RegisterScene("Next", [](engine::World&) {});
         t.world.LoadScene("Next");
       }},
      {"a wait checked every frame",
       [](TestWorld&) { engine::SceneObject::Create("o").AddComponent<Owner>().StartCoroutine(Poll()); }},
  };
  for (const auto& c : cases) {
    TestWorld t;
    t.Frames(1);
    c.make(t);
    EXPECT_EQ(t.world.IdleSeconds(), 0) << c.what;
  }
}

TEST(Idle, APausedAnimationLetsTheWorldSleep) {
  TestWorld t;
  t.Frames(1);
  auto tween = engine::Tweens::Move(engine::SceneObject::Create("card"), {5, 0, 0}, 1.0f);
  tween->Pause();
  EXPECT_EQ(t.world.IdleSeconds(), kForever);
  tween->Play();
  EXPECT_EQ(t.world.IdleSeconds(), 0);
}

}  // namespace
