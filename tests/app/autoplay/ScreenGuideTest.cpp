// The screen guide names what a finger can tap, at points measured from the top-left corner
// that reach the element when turned back into the screen's own coordinates.
#include "app/autoplay/ScreenGuide.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Controls.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "platform/engine/World.h"
#include "tests/platform/TestWorld.h"

namespace rummy::autoplay {
namespace {

namespace ui = engine::ui;

TEST(ScreenGuide, ListsTheControlsAFingerReachesAtPointsThatReachThem) {
  testing_support::TestWorld tw;
  auto& canvas = ui::CreateCanvas("Canvas");
  auto button = [&](const std::string& name, engine::Vector2 at, engine::Vector2 size) -> engine::SceneObject& {
    auto& b = ui::CreateButton(canvas, name, name);
    ui::Layout(b).Place({0, 1}, at, size);  // from the top-left corner
    return b.object();
  };
  engine::SceneObject& high = button("High", {150, -60}, {200, 80});
  button("Growing", {500, -60}, {200, 80}).localScale = {0.5f, 0.5f, 1};
  button("Covered", {150, -300}, {200, 80});
  button("Cover", {150, -300}, {260, 120});
  tw.Frames(1);
  const nlohmann::json guide = nlohmann::json::parse(ScreenGuide());
  const nlohmann::json& controls = guide.at("controls");
  EXPECT_TRUE(controls.contains("High"));
  EXPECT_TRUE(controls.contains("Cover"));
  EXPECT_FALSE(controls.contains("Growing"));
  EXPECT_FALSE(controls.contains("Covered"));
  // Near the top of the screen, as a page measures it.
  const nlohmann::json& rect = controls.at("High").at("rect");
  EXPECT_NEAR(rect[1].get<float>(), 20, 1);
  const nlohmann::json& tap = controls.at("High").at("tap");
  const float height = static_cast<float>(engine::World::Current().screenHeight());
  const engine::Vector2 screen{tap[0].get<float>(), height - tap[1].get<float>()};
  const auto* hit = dynamic_cast<const engine::Component*>(engine::Input::HitTest(screen));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->object(), &high);
}

}  // namespace
}  // namespace rummy::autoplay
