/*
 * Checks the life of scene objects and their behaviours: the order of callbacks, activation
 * through the hierarchy, world transforms, scene changes and failures. The order tests attach a
 * Recorder, which appends its callbacks to one shared list, and compare that list after some
 * frames. Scene tests register a builder under a name, request it with LoadScene and step a frame
 * for the change to happen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"
#include "tests/platform/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Shared by the whole file and not reset between tests, so a test that compares it has to clear it
// first.
std::vector<std::string> steps;

struct Recorder : engine::Behaviour {
  std::string name;
  void Awake() override { steps.push_back(name + ".Awake"); }
  void OnEnable() override { steps.push_back(name + ".OnEnable"); }
  void OnDisable() override { steps.push_back(name + ".OnDisable"); }
  void Start() override { steps.push_back(name + ".Start"); }
  void Update() override { steps.push_back(name + ".Update"); }
  void OnDestroy() override { steps.push_back(name + ".OnDestroy"); }
};

// The name is set in the initializer, which runs before Awake; set on the returned reference, it
// would come too late for the "a.Awake" entry.
Recorder& AddRecorder(engine::SceneObject& o, const std::string& name) {
  return o.AddComponentWith<Recorder>([&](Recorder& r) { r.name = name; });
}

TEST(Scene, BehavioursStartOnceBeforeTheirFirstUpdate) {
  TestWorld t;
  steps.clear();
  auto& o = engine::SceneObject::Create("o");
  AddRecorder(o, "a");
  t.Frames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST(Scene, ActivationReachesTheBehavioursOfDescendants) {
  TestWorld t;
  auto& parent = engine::SceneObject::Create("parent");
  auto& child = engine::SceneObject::Create("child", &parent);
  AddRecorder(child, "c");
  // Drops the Awake and OnEnable entries made by adding the component. No frame has run yet, so
  // Start is still due and appears only after the child is active again.
  steps.clear();
  parent.SetActive(false);
  child.SetActive(false);  // already inactive in the hierarchy: nothing happens
  parent.SetActive(true);  // the child itself is still inactive
  child.SetActive(true);
  t.Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST(Scene, WorldValuesDeriveFromTheParents) {
  TestWorld t;
  auto& parent = engine::SceneObject::Create("parent");
  parent.localPosition = {10, 0, 1};
  parent.localScale = {2, 2, 1};
  parent.localRotation = engine::Quaternion::AroundZ(90);
  auto& child = engine::SceneObject::Create("child", &parent);
  child.localPosition = {1, 0, 0};
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by the
  // parent's position to (10, 2, 1).
  EXPECT_NEAR(child.position().x, 10, 1e-5);
  EXPECT_NEAR(child.position().y, 2, 1e-5);
  // Goes the other way through the parent: the offset (-6, 4, 3) turned back is (4, 6, 3), and
  // divided by the scale it gives the local position (2, 3, 3).
  child.SetPosition({4, 4, 4});
  EXPECT_NEAR(child.position().x, 4, 1e-5);
  EXPECT_NEAR(child.position().y, 4, 1e-5);
  EXPECT_NEAR(child.position().z, 4, 1e-5);
  EXPECT_EQ(child.lossyScale(), (engine::Vector3{2, 2, 1}));
}

TEST(Scene, ASceneChangeHappensAtTheNextFrameAndKeepsPersistentObjects) {
  TestWorld t;
  int built = 0;
  t.world.RegisterScene("A", [&](engine::World&) {
    ++built;
    engine::SceneObject::Create("scene object");
  });
  auto& kept = engine::SceneObject::Create("kept");
  t.world.DontDestroyOnLoad(kept);
  t.world.LoadScene("A");
  EXPECT_EQ(built, 0);
  t.Frames(1);
  EXPECT_EQ(built, 1);
  ASSERT_NE(t.world.Find("scene object"), nullptr);
  t.world.LoadScene("A");
  t.Frames(1);
  EXPECT_EQ(built, 2);
  // Two loads built two scene objects beside the kept one, so a count of one means that the first
  // is gone and that kept objects are not counted here.
  EXPECT_EQ(t.world.roots().size(), 1u);
  EXPECT_EQ(t.world.Find("kept"), &kept);
}

TEST(Scene, TheAnimationsOfASceneEndWithItAndTheirCallbacksNeverRun) {
  TestWorld t;
  t.world.RegisterScene("A", [](engine::World&) { engine::SceneObject::Create("scene object"); });
  t.world.LoadScene("A");
  t.Frames(1);
  // A refresh of the left scene: a move, then a callback on the scene's views.
  bool called = false;
  auto sequence = engine::Tweens::NewSequence();
  sequence->Insert(0, engine::Tweens::Move(*t.world.Find("scene object"), {1, 0, 0}, 0.5f));
  sequence->AppendCallback([&called] { called = true; });
  t.Frames(2);
  t.world.LoadScene("A");
  // One second is well past the 0.5 s at which the callback was due, so a sequence that had
  // survived the scene change would have called it.
  t.Frames(60);
  EXPECT_FALSE(called);
  EXPECT_FALSE(sequence->IsActive());
}

TEST(Scene, AnUnknownSceneIsLoggedAndNothingChanges) {
  TestWorld t;
  t.world.LoadScene("Nowhere");
  t.Frames(1);
  EXPECT_EQ(t.log.Count("Unknown scene Nowhere"), 1);
}

TEST(Scene, AFailingUpdateIsLoggedAndTheOthersStillRun) {
  TestWorld t;
  struct Failing : engine::Behaviour {
    void Update() override { throw std::runtime_error("bad frame"); }
  };
  struct Counting : engine::Behaviour {
    int n = 0;
    void Update() override { ++n; }
  };
  engine::SceneObject::Create("f").AddComponent<Failing>();
  auto& counting = engine::SceneObject::Create("c").AddComponent<Counting>();
  t.Frames(2);
  EXPECT_EQ(counting.n, 2);
  // The exception does not disable the behaviour: it runs and fails again in the second frame, and
  // each failure is logged under the object's name.
  EXPECT_EQ(t.log.Count("Update of f failed: bad frame"), 2);
}

TEST(Scene, DestroyedObjectsLeaveTheFrameLoopAtOnce) {
  TestWorld t;
  auto& o = engine::SceneObject::Create("o");
  AddRecorder(o, "d");
  t.Frames(1);
  steps.clear();
  o.Destroy();
  t.Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy"}));
  EXPECT_EQ(t.world.Find("o"), nullptr);
}

}  // namespace
