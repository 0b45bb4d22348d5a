/*
 * Steps a test world frame by frame to check when routines start, resume and end. The coroutines
 * report through references to locals of the test, which must therefore outlive the last
 * resumption. StartCoroutine runs a body up to its first wait and Frames runs the later steps, so
 * a routine stepping once per frame is one step ahead of the frames run since its start.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Routine;
using testing_support::TestWorld;

struct Owner : engine::Behaviour {};

Routine Record(std::vector<int64_t>& frames, double wait) {
  frames.push_back(engine::Time::frameCount());
  co_await engine::WaitForSeconds(wait);
  frames.push_back(engine::Time::frameCount());
}

// Waits a frame first, so the exception comes out of a resumption inside Frames and not out of
// StartCoroutine.
Routine Fail() {
  co_await engine::NextFrame();
  throw std::runtime_error("broken step");
}

// Has no end of its own and runs until something else ends it. The first increment happens inside
// StartCoroutine, so three frames later n is 4.
Routine Count(int& n) {
  for (;;) {
    ++n;
    co_await engine::NextFrame();
  }
}

TEST(Routine, RunsToItsFirstWaitInsideStartAndResumesWhenTheWaitIsOver) {
  TestWorld t;  // 60 frames a second
  t.Frames(1);
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  std::vector<int64_t> frames;
  owner.StartCoroutine(Record(frames, 0.5));
  ASSERT_EQ(frames, std::vector<int64_t>{0});
  t.Frames(29);
  EXPECT_EQ(frames.size(), 1u);  // frame 29 is 0.4833 s after frame 0
  t.Frames(1);
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 30}));
}

TEST(Routine, AZeroWaitResumesInTheNextFrameNotInTheSameOne) {
  TestWorld t;
  t.Frames(1);
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  std::vector<int64_t> frames;
  owner.StartCoroutine(Record(frames, 0));
  EXPECT_EQ(frames.size(), 1u);
  t.Frames(1);
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 1}));
}

TEST(Routine, AnErrorIsLoggedAndEndsOnlyThatRoutine) {
  TestWorld t;
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  int n = 0;
  auto failing = owner.StartCoroutine(Fail());
  auto counting = owner.StartCoroutine(Count(n));
  t.Frames(3);
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_TRUE(counting.IsRunning());
  EXPECT_EQ(n, 4);
  EXPECT_EQ(t.log.Count("Timed sequence failed: broken step"), 1);
}

TEST(Routine, EndsWhenItsOwnerIsDeactivatedOrDestroyedOrStopsIt) {
  TestWorld t;
  struct Case {
    const char* name;
    void (*end)(Owner&);
  };
  const Case cases[] = {
      {"deactivated", [](Owner& o) { o.object().SetActive(false); }},
      {"parent deactivated", [](Owner& o) { o.object().parent()->SetActive(false); }},
      {"destroyed", [](Owner& o) { o.object().Destroy(); }},
      {"disabled", [](Owner& o) { o.SetEnabled(false); }},
      {"stopped", [](Owner& o) { o.StopAllCoroutines(); }},
  };
  // The cases share one world, so each builds its own parent and owner. The routine refers to n,
  // which dies with the iteration, so it must have ended by then.
  for (const Case& c : cases) {
    auto& parent = engine::SceneObject::Create("parent");
    auto& owner = engine::SceneObject::Create("o", &parent).AddComponent<Owner>();
    int n = 0;
    auto handle = owner.StartCoroutine(Count(n));
    t.Frames(2);
    c.end(owner);
    t.Frames(2);
    EXPECT_EQ(n, 3) << c.name;
    EXPECT_FALSE(handle.IsRunning()) << c.name;
  }
}

Routine DestroyOwnObject(engine::SceneObject& o, bool& after) {
  co_await engine::NextFrame();
  o.Destroy();
  after = true;  // the routine may finish the step in which its owner went
  // This wait is never resumed, because the owner is gone. A resumption would fall within the
  // three frames and set the flag back to false.
  co_await engine::NextFrame();
  after = false;
}

TEST(Routine, MayDestroyItsOwnOwner) {
  TestWorld t;
  auto& o = engine::SceneObject::Create("o");
  bool after = false;
  o.AddComponent<Owner>().StartCoroutine(DestroyOwnObject(o, after));
  t.Frames(3);
  EXPECT_TRUE(after);
}

TEST(Routine, DoesNotStartOnAnInactiveOwner) {
  TestWorld t;
  auto& o = engine::SceneObject::Create("o");
  auto& owner = o.AddComponent<Owner>();
  o.SetActive(false);
  int n = 0;
  // On an inactive owner not even the part before the first wait runs; otherwise n would be 1.
  EXPECT_FALSE(owner.StartCoroutine(Count(n)).IsRunning());
  EXPECT_EQ(n, 0);
}

}  // namespace
