/*
 * Runs the view components in a test world and checks the scales, positions and rotations they
 * leave on their objects. The scaler tests use a clock with a chosen step, so that the middle and
 * the end of a movement fall on frames. The camera and canvas tests share a fixture in which
 * pixels convert to world units by a simple factor, and the expected numbers follow from that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "helpers/view/BackgroundScaler.h"
#include "helpers/view/BooleanStateMachine.h"
#include "helpers/view/CameraRotationCompensator.h"
#include "helpers/view/CameraScaler.h"
#include "helpers/view/RectInWorldCoordinates.h"
#include "helpers/view/TransformScaler.h"
#include "helpers/view/UIAnker.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Vector3;
using testing_support::TestWorld;

// x and y are interpolated and get a tolerance; z has to stay exactly as it was.
void ExpectScale(const engine::SceneObject& o, float xy, float z = 1) {
  EXPECT_NEAR(o.localScale.x, xy, 1e-5);
  EXPECT_NEAR(o.localScale.y, xy, 1e-5);
  EXPECT_EQ(o.localScale.z, z);
}

// A clock of 0.055 s steps puts 0.165 s (half of 0.33) and 0.33 s on frames.
struct ScalerTest : ::testing::Test {
  TestWorld t{0.055};
  engine::SceneObject& button = engine::SceneObject::Create("button");
  TransformScaler& scaler = button.AddComponent<TransformScaler>();
  ScalerTest() { button.localScale = {0, 0, 1}; }
};

TEST_F(ScalerTest, MaximizeGrowsLinearlyToExactlyFullSize) {
  t.Frames(1);
  scaler.Maximize();
  ExpectScale(button, 0);  // the first step runs at once
  t.Frames(3);
  ExpectScale(button, 0.5f);
  t.Frames(3);
  // Compared exactly: the last step has to land on the target itself, not on a rounded value near
  // it.
  EXPECT_EQ(button.localScale, (Vector3{1, 1, 1}));
}

TEST_F(ScalerTest, MinimizeHalfWayThroughMaximizeTakesItsFullDurationFromThere) {
  t.Frames(1);
  scaler.Maximize();
  t.Frames(3);
  scaler.Minimize();
  ExpectScale(button, 0.5f);
  t.Frames(3);
  // From 0.5 down to 0 in 0.33 s, half the time leaves 0.25. At the speed of a full-size change it
  // would already be 0.
  ExpectScale(button, 0.25f);  // not 0: the whole 0.33 s from where it was
  t.Frames(3);
  ExpectScale(button, 0);
}

TEST_F(ScalerTest, ADurationOfZeroOrLessSetsTheScaleAtOnceAndZStaysUntouched) {
  t.Frames(1);
  button.localScale = {0, 0, 3};
  scaler.maximizeDuation = 0;
  scaler.Maximize();
  ExpectScale(button, 1, 3);
  // A negative duration acts like zero: the target is there without a frame in between.
  scaler.ScaleTo({0.2f, 0.4f, 3}, -1);
  EXPECT_EQ(button.localScale, (Vector3{0.2f, 0.4f, 3}));
}

TEST_F(ScalerTest, TheFlagStartsTheMachineWithoutActionAndEachChangeActsOnce) {
  button.localScale = {0.3f, 0.3f, 1};
  scaler.maximize = true;
  t.Frames(10);
  ExpectScale(button, 0.3f);  // true from the start: no growing
  scaler.maximize = false;
  // Seven frames are 0.385 s: six for the 0.33 s of scaling and one to spare for noticing the
  // flag.
  t.Frames(7);
  ExpectScale(button, 0);
  scaler.maximize = true;
  t.Frames(7);
  ExpectScale(button, 1);
}

TEST(BooleanStateMachine, RunsTheMatchingActionOnEachChangeOnly) {
  std::vector<char> ran;
  BooleanStateMachine machine(false, [&] { ran.push_back('T'); }, [&] { ran.push_back('F'); });
  // Setting the state that the machine already has runs nothing, so the first entry is the T of
  // the next call.
  machine.SetState(false);
  machine.SetState(true);
  machine.SetState(true);
  machine.SetState(false);
  EXPECT_EQ(ran, (std::vector<char>{'T', 'F'}));
  BooleanStateMachine silent(true, nullptr, nullptr);
  silent.SetState(false);  // missing actions are skipped
  EXPECT_FALSE(silent.state());
}

TEST(CameraScaler, SizesTheCameraByTheAspects) {
  struct Case {
    int width, height;
    float size;
  };
  // worldViewSize (16, 9): aspect 2.0 -> 8; aspect 1.5 -> 8 * 16/9.
  for (const Case& c : {Case{1440, 720, 8.0f}, Case{1080, 720, 8.0f * 16 / 9}}) {
    TestWorld t;
    t.world.SetScreenSize(c.width, c.height);
    auto& o = engine::SceneObject::Create("cam");
    auto& cam = o.AddComponent<engine::Camera>();
    o.AddComponentWith<CameraScaler>([](CameraScaler& s) { s.worldViewSize = {16, 9}; });
    t.Frames(1);
    EXPECT_NEAR(cam.orthographicSize, c.size, 1e-4) << c.width;
  }
}

struct WorldAndCanvas : ::testing::Test {
  TestWorld t;
  engine::Camera* cam;
  engine::SceneObject& canvas = engine::ui::CreateCanvas("Canvas");
  // The view is 720 / 72 = 10 units high and centred on the origin, so its bottom edge is at y =
  // -5 and its top edge at 5.
  WorldAndCanvas() {
    auto& o = engine::SceneObject::Create("Main Camera");
    o.localPosition = {0, 0, -10};
    cam = &o.AddComponent<engine::Camera>();  // 72 pixels a unit at 1280x720
  }
};

TEST_F(WorldAndCanvas, RectInWorldCoordinatesConvertsTheElementsCorners) {
  auto& area = engine::ui::CreateRect(canvas, "Hand");
  // The anchor is the middle of the bottom edge and the centre lies 72 pixels above it. A height
  // of 144 pixels thus spans y from -5 to -3, and a width of 720 spans x from -5 to 5.
  area.Place({0.5f, 0}, {0, 72}, {720, 144});  // 10 x 2 units above the bottom edge
  const engine::Rect r = RectInWorldCoordinates(area, *cam);
  EXPECT_NEAR(r.x, -5, 1e-4);
  EXPECT_NEAR(r.y, -5, 1e-4);
  EXPECT_NEAR(r.width, 10, 1e-4);
  EXPECT_NEAR(r.height, 2, 1e-4);
}

TEST_F(WorldAndCanvas, UIAnkerFollowsItsElementAndKeepsItsZ) {
  auto& anchor = engine::ui::CreateRect(canvas, "Pile");
  anchor.Place({0, 1}, {144, -72}, {10, 10});
  auto& pile = engine::SceneObject::Create("StockPile");
  pile.localPosition = {0, 0, 7};
  auto& anker = pile.AddComponent<rummy::UIAnker>();
  t.Frames(1);
  EXPECT_EQ(pile.position(), (Vector3{0, 0, 7}));  // no element: nothing happens
  anker.masterElement = &anchor;
  t.Frames(1);
  // The left edge is at -16 / 9 * 5 = -8.89, and 144 pixels to the right add 2 units, giving about
  // -6.89. In y, 72 pixels below the top edge is 5 - 1 = 4.
  EXPECT_NEAR(pile.position().x, -16.0f / 9 * 5 + 2, 1e-4);
  EXPECT_NEAR(pile.position().y, 4, 1e-4);
  EXPECT_EQ(pile.position().z, 7);
}

TEST_F(WorldAndCanvas, BackgroundScalerStretchesThePictureOverTheView) {
  auto& bg = engine::SceneObject::Create("Background");
  bg.AddComponent<engine::SpriteRenderer>().size = {4, 3};
  auto& scaler = bg.AddComponent<BackgroundScaler>();
  t.Frames(1);
  // The view is 17.78 by 10 units and the picture 4 by 3, so the factors are about 4.44 and 3.33.
  // Each axis has its own factor, and the picture's proportions are not kept.
  EXPECT_NEAR(scaler.scaleX, 10.0f * 16 / 9 / 4, 1e-4);
  EXPECT_NEAR(scaler.scaleY, 10.0f / 3, 1e-4);
  // On a square screen the view is 10 by 10: only the x factor changes, to 2.5, and it does so in
  // the next frame.
  t.world.SetScreenSize(720, 720);
  t.Frames(1);
  EXPECT_NEAR(bg.localScale.x, 10.0f / 4, 1e-4);
  EXPECT_NEAR(bg.localScale.y, 10.0f / 3, 1e-4);
}

TEST_F(WorldAndCanvas, CameraRotationCompensatorAddsTheCamerasRotationToItsOwn) {
  auto& label = engine::SceneObject::Create("label");
  label.localRotation = engine::Quaternion::AroundZ(10);
  label.AddComponent<CameraRotationCompensator>();
  cam->object().localRotation = engine::Quaternion::AroundZ(30);
  // Two frames show that the rotation does not pile up: 10 + 30 stays 40, where adding the
  // camera's 30 again in each frame would give 70.
  t.Frames(2);
  EXPECT_NEAR(label.rotation().ZDegrees(), 40, 1e-3);
}

}  // namespace
