// A control's thumb place follows the screen: a window shrunk under a phone's size takes it,
// and grown back the control has its own layout again, anchors and all.
#include "menus/ThumbPlacement.h"

#include <gtest/gtest.h>

#include "platform/engine/Device.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

namespace ui = engine::ui;

TEST(ThumbPlacement, FollowsTheScreenBetweenItsOwnLayoutAndTheThumbPlace) {
  testing_support::TestWorld t;
  engine::Device::SetScreen({});
  auto& canvas = ui::CreateCanvas("Canvas");
  auto& label = ui::CreateRect(canvas, "Stretched");
  label.Stretch(6);
  rummy::ThumbPlacement::On(label, {{1, 0}, {-75, 50}, {148, 92}});
  const auto expectOwnLayout = [&label] {
    EXPECT_EQ(label.anchorMin.x, 0);
    EXPECT_EQ(label.anchorMin.y, 0);
    EXPECT_EQ(label.anchorMax.x, 1);
    EXPECT_EQ(label.anchorMax.y, 1);
    EXPECT_EQ(label.sizeDelta.x, -12);
    EXPECT_EQ(label.sizeDelta.y, -12);
  };
  t.Frames(1);
  expectOwnLayout();

  // 360 points in the smaller side: where a finger (or a pointer on so small a table) meets it.
  t.world.SetScreenSize(740, 360);
  t.Frames(1);
  EXPECT_EQ(label.anchorMin.x, 1);
  EXPECT_EQ(label.anchorMax.x, 1);
  EXPECT_EQ(label.anchorMax.y, 0);
  EXPECT_EQ(label.anchoredPosition.x, -75);
  EXPECT_EQ(label.sizeDelta.x, 148);
  EXPECT_EQ(label.sizeDelta.y, 92);

  t.world.SetScreenSize(1280, 720);
  t.Frames(1);
  expectOwnLayout();
}

}  // namespace
