// Taps as a finger makes them: only on elements shown at full size, and only where the tap
// reaches the element.
#include "app/autoplay/ScreenTaps.h"

#include <gtest/gtest.h>

#include "platform/engine/Controls.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace rummy::autoplay {
namespace {

namespace ui = engine::ui;

class Taps : public ::testing::Test {
 protected:
  Taps() {
    canvas = &ui::CreateCanvas("Canvas");
    auto& button = ui::CreateButton(*canvas, "Target", "target");
    ui::Layout(button).Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    button.onClick.AddListener([this] { ++clicks; });
    target = &button.object();
  }
  // Another button over the target, `size` large, at the target's centre.
  engine::SceneObject& Cover(engine::Vector2 size) {
    auto& cover = ui::CreateButton(*canvas, "Cover", "");
    ui::Layout(cover).Place({0.5f, 0.5f}, {0, 0}, size);
    return cover.object();
  }

  testing_support::TestWorld tw;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* target = nullptr;
  int clicks = 0;
};

TEST_F(Taps, AnElementIsOfferedOnlyAtFullSizeWithItsParents) {
  EXPECT_EQ(FindOffered("Target"), target);
  target->localScale = {0.6f, 0.6f, 1};  // growing in
  EXPECT_EQ(FindOffered("Target"), nullptr);
  target->localScale = {1, 1, 1};
  canvas->localScale = {0, 0, 1};
  EXPECT_EQ(FindOffered("Target"), nullptr);
  canvas->localScale = {1, 1, 1};
  target->SetActive(false);
  EXPECT_EQ(FindOffered("Target"), nullptr);
  EXPECT_EQ(FindOfferedChild(*canvas, "Target"), nullptr);
}

TEST_F(Taps, AnElementWhoseCentreIsCoveredIsTappedBesideIt) {
  // A button shrunk to nothing right on the centre still takes taps there.
  engine::SceneObject& cover = Cover({0, 0});
  cover.localScale = {0, 0, 1};
  tw.Frames(1);
  const engine::Vector2 centre = target->GetComponent<engine::RectTransform>()->worldRect().center();
  const auto* atCentre = dynamic_cast<const engine::Component*>(engine::Input::HitTest(centre));
  ASSERT_TRUE(atCentre && &atCentre->object() == &cover);
  ASSERT_TRUE(TapElement(*target));
  tw.Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Taps, AWhollyCoveredElementIsNotTapped) {
  Cover({300, 120});
  tw.Frames(1);
  EXPECT_FALSE(TapElement(*target));
  tw.Frames(1);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace rummy::autoplay
