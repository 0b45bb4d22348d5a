#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Rect;
using engine::Vector3;
using testing_support::TestWorld;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(Camera, ConvertsBetweenScreenViewportAndWorld) {
  TestWorld t;
  auto& o = engine::SceneObject::Create("cam");
  o.localPosition = {2, 1, -10};
  auto& cam = o.AddComponent<engine::Camera>();
  cam.orthographicSize = 4;  // 8 high, 8 * 16/9 wide
  ExpectNear(cam.ScreenToWorldPoint({640, 360, 10}), {2, 1, 0});
  ExpectNear(cam.ScreenToWorldPoint({0, 0, 0}), {2 - 4 * 16.0f / 9, -3, -10});
  ExpectNear(cam.ViewportToWorldPoint({1, 1, 1}), {2 + 4 * 16.0f / 9, 5, -9});
  ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint({100, 600, 3})), {100, 600, 3});
  ExpectNear(cam.WorldToViewportPoint({2, 1, 0}), {0.5f, 0.5f, 10});
  EXPECT_EQ(engine::Camera::main(), &cam);
}

TEST(Layout, ReferencePixelsScaleWithTheWindowAndAnchorsFollowIt) {
  TestWorld t;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& panel = engine::ui::CreateRect(canvas, "Panel");
  panel.Place({1, 0}, {-100, 50}, {200, 100});  // bottom-right corner area
  auto& inner = engine::ui::CreateRect(panel.object(), "Inner");
  inner.Stretch(10);
  EXPECT_EQ(panel.worldRect(), (Rect{1080, 0, 200, 100}));
  EXPECT_EQ(inner.worldRect(), (Rect{1090, 10, 180, 80}));
  t.world.SetScreenSize(2560, 1440);  // twice as large: everything doubles
  EXPECT_EQ(panel.worldRect(), (Rect{2160, 0, 400, 200}));
  EXPECT_EQ(inner.worldRect(), (Rect{2180, 20, 360, 160}));
  t.world.SetScreenSize(1280, 1440);  // narrower: the width decides
  EXPECT_EQ(panel.worldRect(), (Rect{1080, 0, 200, 100}));
}

// A phone's notch lies at one side: a canvas that keeps clear of it lays out beside it, the
// others (a background behind everything) still over the whole screen.
TEST(Layout, ACanvasKeptClearOfTheSafeAreaLaysOutBesideTheNotch) {
  TestWorld t;
  t.world.SetScreenSize(1600, 720);
  engine::Device::SetScreen({.touch = true, .pixelsPerPoint = 1, .safeLeft = 80, .safeRight = 40});
  auto& clear = engine::ui::CreateCanvas("Clear");
  clear.GetComponent<engine::Canvas>()->keepsClearOfInsets = true;
  auto& corner = engine::ui::CreateRect(clear, "Corner");
  corner.Place({0, 0}, {100, 50}, {200, 100});  // bottom-left corner area
  auto& whole = engine::ui::CreateRect(engine::ui::CreateCanvas("Whole"), "Whole");
  whole.Stretch();
  EXPECT_EQ(corner.worldRect(), (Rect{80, 0, 200, 100}));
  EXPECT_EQ(whole.worldRect(), (Rect{0, 0, 1600, 720}));
  engine::Device::SetScreen({});
  EXPECT_EQ(corner.worldRect(), (Rect{0, 0, 200, 100}));
}

TEST(Layout, AScaledElementShrinksAroundItsPivotWithItsChildren) {
  TestWorld t;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& button = engine::ui::CreateRect(canvas, "Button");
  button.Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& label = engine::ui::CreateRect(button.object(), "Label");
  label.Stretch(0);
  button.object().localScale = {0.5f, 0.5f, 1};
  EXPECT_EQ(button.worldRect(), (Rect{590, 335, 100, 50}));
  EXPECT_EQ(label.worldRect(), (Rect{590, 335, 100, 50}));
  const auto corners = button.GetWorldCorners();
  ExpectNear(corners[0], {590, 335, 0});
  ExpectNear(corners[1], {590, 385, 0});
  ExpectNear(corners[2], {690, 385, 0});
  ExpectNear(corners[3], {690, 335, 0});
}

TEST(Layout, TheLocalPositionMovesAnElementAndSetPositionPlacesItsPivot) {
  TestWorld t;
  t.world.SetScreenSize(2560, 1440);  // two screen pixels a reference pixel
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto& column = engine::ui::CreateRect(canvas, "Digits");
  column.Place({0.5f, 0.5f}, {0, 0}, {20, 30});
  column.object().localPosition.y = -30;  // one digit down, as a rolling counter moves
  EXPECT_EQ(column.position(), (Vector3{1280, 660, 0}));
  column.SetPosition({100, 200, 0});
  EXPECT_EQ(column.position(), (Vector3{100, 200, 0}));
  engine::Tweens::Move(column, {300, 400, 0}, 0.1f);
  t.Frames(8);  // 0.1 s after the frame it was made in
  ExpectNear(column.position(), {300, 400, 0});
  // A button shrunk away is placed first and grows where it was put.
  column.object().localScale = {0, 0, 1};
  column.SetPosition({50, 60, 0});
  column.object().localScale = {1, 1, 1};
  ExpectNear(column.position(), {50, 60, 0});
}

}  // namespace
