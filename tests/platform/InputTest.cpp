/*
 * Feeds pointer and key events into a TestWorld and checks which buttons, sliders or colliders
 * react. The fixture supplies a canvas and a camera; a test adds its elements, sends events, steps
 * a frame so that they are routed, and then reads counters or states. Pointer positions are in
 * pixels, with (640, 360) the middle of the 1280 by 720 screen. The tests that call
 * Device::SetScreen put the default back at their end, because that state is static and outlasts
 * the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::Vector2;
using testing_support::TestWorld;
namespace ui = engine::ui;

// Records each tap's position in a vector owned by the test. The pointer is used without a check,
// so it must be set before a tap can arrive, and the vector must outlive the card.
struct CardTap : engine::Behaviour, engine::WorldTapHandler {
  std::vector<Vector2>* taps = nullptr;
  void OnWorldTap(Vector2 p) override { taps->push_back(p); }
};

// Members are initialised in order of declaration, so the world exists before the canvas is
// created, and the camera follows in the constructor body.
struct InputTest : ::testing::Test {
  TestWorld t;
  engine::SceneObject& canvas = ui::CreateCanvas("Canvas");
  InputTest() {
    auto& cam = engine::SceneObject::Create("Main Camera");
    // The camera stands on the negative side of z, so a smaller z is nearer to it: a card at -1
    // lies in front of one at 0.
    cam.localPosition = {0, 0, -10};
    cam.AddComponent<engine::Camera>();  // 10 units high: 72 pixels a unit
  }
  engine::Collider2D& Card(const char* name, float x, float z, std::vector<Vector2>& taps) {
    auto& o = engine::SceneObject::Create(name);
    o.localPosition = {x, 0, z};
    o.AddComponentWith<CardTap>([&](CardTap& c) { c.taps = &taps; });
    return o.AddComponent<engine::Collider2D>();
  }
};

TEST_F(InputTest, ATapGoesToTheTopmostButtonUnderIt) {
  int lower = 0, upper = 0;
  auto& a = ui::CreateButton(canvas, "Lower", "a");
  ui::Layout(a).Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  a.onClick.AddListener([&] { ++lower; });
  auto& b = ui::CreateButton(canvas, "Upper", "b");
  // Lower covers x 540..740 and Upper 590..790, so x 560 meets Lower alone and x 680 meets both.
  ui::Layout(b).Place({0.5f, 0.5f}, {50, 0}, {200, 100});
  b.onClick.AddListener([&] { ++upper; });
  t.world.input().Tap({560, 360});  // only the lower one
  t.world.input().Tap({680, 360});  // both: the later sibling is drawn on top
  t.Frames(1);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 1);
}

TEST_F(InputTest, APressReleasedOutsideTheButtonIsNoTap) {
  int clicks = 0;
  auto& b = ui::CreateButton(canvas, "B", "b");
  b.onClick.AddListener([&] { ++clicks; });
  // All three events are sent before a single frame, so the press and the release have to be
  // judged at their own positions, not at the pointer's last one.
  t.world.input().PointerDown({640, 360});
  t.world.input().PointerMoved({900, 100});
  t.world.input().PointerUp({900, 100});
  t.Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, AGroupThatIsNotInteractableSwallowsTapsWithoutClicking) {
  std::vector<Vector2> worldTaps;
  // The card lies at the world's origin, directly behind the button in the middle of the screen,
  // so it would record the tap if the disabled button let it through.
  Card("card", 0, 0, worldTaps);
  int clicks = 0;
  auto& b = ui::CreateButton(canvas, "Undo", "undo");
  b.onClick.AddListener([&] { ++clicks; });
  b.object().AddComponent<engine::CanvasGroup>().interactable = false;
  t.world.input().Tap({640, 360});
  t.Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(worldTaps.empty());
  EXPECT_EQ(b.state(), engine::SelectionState::Disabled);
}

TEST_F(InputTest, ATapOutsideTheInterfaceGoesToTheNearestColliderInTheWorld) {
  std::vector<Vector2> back, front;
  Card("back", 0, 0, back);
  Card("front", 0.5f, -1, front);
  // The reported point is (pixel - 640) / 72 in world units: 18 px right of the middle gives 0.25.
  // It is not relative to the card, as the front card's centre is at 0.5.
  t.world.input().Tap({640 + 0.25f * 72, 360});  // over both
  t.world.input().Tap({640 - 0.4f * 72, 360});   // over the back card only
  t.world.input().Tap({100, 100});               // over nothing
  t.Frames(1);
  ASSERT_EQ(front.size(), 1u);
  EXPECT_NEAR(front[0].x, 0.25f, 1e-4);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0].x, -0.4f, 1e-4);
}

// A press released within the tap's slop is a tap where it began: a card's edge (the card is
// 0.9 units wide here: x 640 +- 32 px) then still takes it. Beyond the slop it is no tap.
TEST_F(InputTest, AReleaseWithinTheSlopIsATapWhereThePressWas) {
  struct Case {
    bool touch;
    float pixelsPerPoint, travel;
    bool tap;
  };
  // At 2.625 pixels a point, 8 points are 21 px, so 20 px of travel is still a tap and 22 px is
  // not. The mouse rows place its limit between 10 and 14 px.
  const Case cases[] = {
      {false, 1, 10, true},       // a mouse's tremor
      {false, 1, 14, false},      // a mouse moved on
      {true, 2.625f, 20, true},   // under 8 dp on a phone
      {true, 2.625f, 22, false},  // a finger moved on
  };
  for (const Case& c : cases) {
    engine::Device::SetScreen({.touch = c.touch, .pixelsPerPoint = c.pixelsPerPoint});
    std::vector<Vector2> taps;
    auto& card = Card("card", 0, 0, taps);
    card.size = {0.9f, 1.3f};
    // The press is at x 668, inside the card's edge at about 672. With 10 px of travel the release
    // is at 678, off the card, yet the tap must count and report the press: 28 / 72, about 0.39.
    const Vector2 press{640 + 28, 360};
    t.world.input().PointerDown(press);
    t.world.input().PointerMoved({press.x + c.travel, press.y});
    t.world.input().PointerUp({press.x + c.travel, press.y});
    t.Frames(1);
    EXPECT_EQ(taps.size(), c.tap ? 1u : 0u) << c.travel;
    if (!taps.empty()) {
      EXPECT_NEAR(taps[0].x, 28.0f / 72, 1e-4) << c.travel;
    }
    // The card must be gone before the next case puts its own in the same place, and before the
    // vector it points to is destroyed.
    card.object().Destroy();
    t.Frames(1);
  }
  engine::Device::SetScreen({});
}

// Where a finger meets the controls, a small control takes the touches around it up to 48
// points; neighbours split the space between them by nearness, and nothing reaches through a
// shade drawn over a control. Here two 10-point buttons lie 20 points apart (centres at x 640
// and 680 px, two pixels a point) on a panel, and a third lies under a shade at the left.
TEST_F(InputTest, AFingerReachesTheNearestSmallControlWithinItsTouchArea) {
  struct Case {
    const char* what;
    engine::ScreenFacts screen;
    int width, height;
    Vector2 touch;
    const char* taken;  // none: no button
  };
  const engine::ScreenFacts phone{.touch = true, .pixelsPerPoint = 2};
  const engine::ScreenFacts desktop{};
  // On the phone 48 points are 96 px, so an area reaches 48 px from its button's centre: 45 px
  // above is inside, 50 px to the left is outside. At x 657 the left centre is 17 px away and the
  // right one 23 px; at 663 it is the reverse. The mouse gets no such area in the 720 px window,
  // but does in the one 400 px high.
  const Case cases[] = {
      {"on the left button", phone, 1280, 720, {645, 360}, "Left"},
      {"between them, nearer the left one", phone, 1280, 720, {657, 360}, "Left"},
      {"between them, nearer the right one", phone, 1280, 720, {663, 360}, "Right"},
      {"above, inside the left one's area", phone, 1280, 720, {640, 360 + 45}, "Left"},
      {"beyond every area", phone, 1280, 720, {640 - 50, 360}, nullptr},
      {"beside a shaded button", phone, 1280, 720, {300 + 20, 360}, nullptr},
      {"beside a button shrunk away", phone, 1280, 720, {900 + 5, 360}, nullptr},
      {"a mouse beside the left button", desktop, 1280, 720, {657, 360}, nullptr},
      {"a mouse on a window under 480 points high", desktop, 1280, 400, {657, 200}, "Left"},
  };
  for (const Case& c : cases) {
    engine::Device::SetScreen(c.screen);
    t.world.SetScreenSize(c.width, c.height);
    std::vector<std::string> clicks;
    engine::SceneObject& root = ui::CreateRect(canvas, "Root").object();
    ui::Layout(*root.GetComponent<engine::RectTransform>()).Stretch();
    // Dividing by the scale turns pixels into canvas units. At a height of 400 it is about 0.556,
    // so a 20 px button is laid out as 36 units and still covers 20 px.
    const float scale = static_cast<float>(c.height) / 720;  // the canvas fits the window's height
    auto button = [&](engine::SceneObject& parent, const char* name, float x) -> engine::Button& {
      auto& b = ui::CreateButton(parent, name, "");
      ui::Layout(b).Place({0, 0.5f}, {x / scale, 0}, {20 / scale, 20 / scale});
      b.onClick.AddListener([&clicks, name] { clicks.push_back(name); });
      return b;
    };
    // The panel fills the root and is the parent of both buttons, so a touch beside a button lands
    // on the panel, which must not keep it from the button.
    auto& panel = ui::CreatePanel(root, "Panel", engine::Color::White());
    ui::Layout(panel).Stretch();
    button(panel.object(), "Left", 640);
    button(panel.object(), "Right", 680);
    button(root, "Shaded", 300);
    // The shade covers x 0..400 over the full height. It is created after the shaded button and so
    // drawn above it; the touch at x 320 would otherwise be within that button's area.
    ui::Layout(ui::CreateImage(root, "Shade", {0, 0, 0, 0.5f})).Place({0, 0.5f}, {200 / scale, 0}, {400 / scale, 720});
    // Scaled to zero, the button has no extent on screen, and the touch 5 px from its centre must
    // not find it.
    button(root, "Hidden", 900).object().localScale = {0, 0, 1};
    t.world.input().Tap(c.touch);
    t.Frames(1);
    if (c.taken) {
      EXPECT_EQ(clicks, std::vector<std::string>{c.taken}) << c.what;
    } else {
      // The streamed message is evaluated only when the expectation fails, so front() is not
      // called on an empty vector.
      EXPECT_TRUE(clicks.empty()) << c.what << ": " << clicks.front();
    }
    root.Destroy();
    t.Frames(1);
  }
  engine::Device::SetScreen({});
}

TEST_F(InputTest, ASliderFollowsThePointerAndReportsEachChange) {
  auto& slider = ui::CreateSlider(canvas, "S", 2, 4, 2, true);
  ui::Layout(slider).Place({0.5f, 0.5f}, {0, 0}, {400, 40});  // x 440..840
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The middle of the track gives 3. At x 830 the value is about 2 + 2 * 390 / 400 = 3.95, which
  // becomes 4. The release at the same place changes nothing and so adds no third report.
  t.world.input().PointerDown({640, 360});
  t.world.input().PointerMoved({830, 360});
  t.world.input().PointerUp({830, 360});
  t.Frames(1);
  EXPECT_EQ(values, (std::vector<float>{3, 4}));
  // The handle stands at the very end, so it follows the rounded value and not the pointer.
  EXPECT_EQ(slider.handleRect->anchorMin.x, 1);
}

TEST_F(InputTest, HoverAndPressChangeTheButtonsLook) {
  auto& b = ui::CreateButton(canvas, "B", "b");
  // A frame follows each step because the state is read in between; without it the new pointer
  // position would not have been routed yet.
  t.world.input().PointerMoved({640, 360});
  t.Frames(1);
  EXPECT_EQ(b.state(), engine::SelectionState::Highlighted);
  t.world.input().PointerDown({640, 360});
  t.Frames(1);
  EXPECT_EQ(b.state(), engine::SelectionState::Pressed);
  t.world.input().PointerUp({640, 360});
  t.world.input().PointerMoved({10, 10});
  t.Frames(1);
  EXPECT_EQ(b.state(), engine::SelectionState::Normal);
}

TEST_F(InputTest, AClippedElementTakesNoTapsOutsideItsMask) {
  auto& viewport = ui::CreateRect(canvas, "Counter");
  viewport.Place({0.5f, 0.5f}, {0, 0}, {100, 100});  // 590..690
  viewport.object().AddComponent<engine::RectMask>();
  int clicks = 0;
  // The button reaches from x 440 to 840, far past the mask, so x 800 is within its rectangle but
  // not in its visible part.
  auto& wide = ui::CreateButton(viewport.object(), "Wide", "w");
  ui::Layout(wide).Place({0.5f, 0.5f}, {0, 0}, {400, 100});
  wide.onClick.AddListener([&] { ++clicks; });
  t.world.input().Tap({800, 360});  // on the button, but clipped away
  t.world.input().Tap({640, 360});
  t.Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, EscapeIsDownOnlyInTheFrameItWasPressed) {
  // No KeyUp is sent, so it is the next frame alone that ends the key's down state.
  t.world.input().KeyDown(engine::Key::Escape);
  t.Frames(1);
  EXPECT_TRUE(t.world.input().GetKeyDown(engine::Key::Escape));
  t.Frames(1);
  EXPECT_FALSE(t.world.input().GetKeyDown(engine::Key::Escape));
}

TEST_F(InputTest, AFailingTapHandlerIsLogged) {
  auto& b = ui::CreateButton(canvas, "B", "b");
  // The exception must stay inside the frame: if it left Frames, the test would fail before it
  // reached the log check.
  b.onClick.AddListener([] { throw std::runtime_error("handler broke"); });
  t.world.input().Tap({640, 360});
  t.Frames(1);
  EXPECT_EQ(t.log.Count("Event listener failed: handler broke"), 1);
}

}  // namespace
