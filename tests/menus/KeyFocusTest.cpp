// The keyboard's way through a menu's and a dialog's controls: reading order, pressing, the
// dialog's first choice, sliders, what a tap could not reach, and keys that belong to one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/DialogBuilder.h"
#include "menus/KeyFocus.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/TestWorld.h"

namespace {

namespace ui = engine::ui;
using engine::Key;

// Fixture with one canvas that also carries the KeyFocus under test. The pointers refer to objects
// of the world `t`, and `pressed` collects the names of pressed buttons in order, so a test can
// tell a missing press from a doubled one.
class KeyFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = &ui::CreateCanvas("Canvas");
    focus = &canvas->AddComponent<rummy::KeyFocus>();
  }
  // A button at `offset` from the centre that writes its name into `pressed`.
  engine::Button& AddButton(engine::SceneObject& parent, const std::string& name, engine::Vector2 offset) {
    auto& button = ui::CreateButton(parent, name, name);
    ui::Layout(button).Place({0.5f, 0.5f}, offset, {120, 50});
    // The name is captured by value because the parameter is gone by the time the button is
    // pressed.
    button.onClick.AddListener([this, name] { pressed.push_back(name); });
    return button;
  }
  // A key takes effect only when a frame runs, so one frame follows each press and the result can
  // be read at once.
  void Press(Key key) {
    t.world.input().KeyDown(key);
    t.Frames(1);
  }
  // Empty when nothing is chosen, so a lost choice shows up as a plain mismatch instead of a
  // crash.
  std::string Chosen() const { return focus->chosen() ? focus->chosen()->object().name : ""; }
  // The names chosen by `presses` presses of `key`.
  std::vector<std::string> Walk(Key key, int presses) {
    // The choice before the first press is not in the list.
    std::vector<std::string> names;
    for (int i = 0; i < presses; ++i) {
      Press(key);
      names.push_back(Chosen());
    }
    return names;
  }

  testing_support::TestWorld t;
  engine::SceneObject* canvas = nullptr;
  rummy::KeyFocus* focus = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(KeyFocusTest, KeysGoThroughAMenuInReadingOrderAndPressTheChosenControl) {
  // Built in another order than they lie: two rows, the upper one a little uneven.
  AddButton(*canvas, "lower right", {100, -100});
  // 8 higher than its neighbour, yet the same row, as the buttons are 50 high. Sorting by height
  // alone would put it before "upper left".
  AddButton(*canvas, "upper right", {100, 108});
  AddButton(*canvas, "lower left", {-100, -100});
  AddButton(*canvas, "upper left", {-100, 100});
  t.Frames(1);
  EXPECT_EQ(Chosen(), "upper left");
  EXPECT_FALSE(t.world.Find("Key focus")) << "no frame before the keyboard is used";
  // Four presses over four buttons wrap round to "upper left", so each key in the loop starts from
  // the same place.
  const std::vector<std::string> order{"upper right", "lower left", "lower right", "upper left"};
  for (Key key : {Key::Down, Key::Tab, Key::Right}) EXPECT_EQ(Walk(key, 4), order);
  const std::vector<std::string> back{"lower right", "lower left", "upper right", "upper left"};
  for (Key key : {Key::Up, Key::BackTab, Key::Left}) EXPECT_EQ(Walk(key, 4), back);

  // Down moves from "upper left" to "upper right"; Enter and Space then press it once each, which
  // gives the two equal entries.
  Press(Key::Down);
  Press(Key::Enter);
  Press(Key::Space);
  EXPECT_EQ(pressed, (std::vector<std::string>{"upper right", "upper right"}));
  // The frame lies around the chosen control.
  engine::SceneObject* mark = t.world.Find("Key focus");
  ASSERT_TRUE(mark && mark->activeInHierarchy());
  const engine::Rect frame = mark->GetComponent<engine::RectTransform>()->worldRect();
  const engine::Rect button = t.world.Find("upper right")->GetComponent<engine::RectTransform>()->worldRect();
  EXPECT_TRUE(frame.x < button.x && button.xMax() < frame.xMax() && frame.y < button.y && button.yMax() < frame.yMax());
}

TEST_F(KeyFocusTest, ControlsATapCouldNotReachAreLeftOut) {
  AddButton(*canvas, "first", {-200, 0});
  AddButton(*canvas, "disabled", {0, 0}).interactable = false;
  AddButton(*canvas, "covered", {200, 0});
  AddButton(*canvas, "last", {400, 0});
  // Created after the buttons, so it lies over them. It spans 100 to 300 across and hides
  // "covered" (140 to 260) but not "last", which begins at 340.
  auto& cover = ui::CreateImage(*canvas, "Cover", {0, 0, 0, 1});
  ui::Layout(cover).Place({0.5f, 0.5f}, {200, 0}, {200, 100});
  AddButton(*canvas, "hidden", {0, 200}).object().SetActive(false);
  t.Frames(1);
  // Starting on "first", only "last" remains to go to, so the walk swings between the two.
  EXPECT_EQ(Walk(Key::Down, 3), (std::vector<std::string>{"last", "first", "last"}));
}

// As while a closing dialog's shade still fades over the menu.
TEST_F(KeyFocusTest, TheFirstChoiceIsChosenOnceReachableUntilAKeyMovesTheChoice) {
  AddButton(*canvas, "other", {-200, 0});
  // It lies to the right of "other", so reading order alone would choose the wrong one.
  focus->firstChoice = &AddButton(*canvas, "first", {200, 0});
  // Stretched over the whole canvas, it keeps both buttons out of reach during the first frame, so
  // the first choice has to wait until the shade is gone.
  auto& shade = ui::CreateImage(*canvas, "Shade", {0, 0, 0, 0.4f});
  ui::Layout(shade).Stretch();
  t.Frames(1);
  shade.object().SetActive(false);
  t.Frames(1);
  EXPECT_EQ(Chosen(), "first");
  Press(Key::Tab);
  // One more frame without a key shows that the first choice does not pull the choice back once a
  // key has moved it.
  t.Frames(1);
  EXPECT_EQ(Chosen(), "other");
}

// A question's first choice is its no answer, which keeps what is.
TEST_F(KeyFocusTest, AnOpenDialogHasTheKeysStartingAtItsFirstChoice) {
  AddButton(*canvas, "menu button", {0, 300});
  rummy::BuiltQuestion question = rummy::BuildQuestion(*canvas, "Question", "leave_table", {"Yes", "yes"}, {"No", "cancel"});
  question.yes.onClick.AddListener([this] { pressed.push_back("yes"); });
  question.no.onClick.AddListener([this] { pressed.push_back("no"); });
  question.dialog.Show();
  // Time for the dialog to pop open before its controls are asked for.
  t.Frames(30);
  EXPECT_EQ(Chosen(), "No");
  // The menu's button behind the dialog is out of reach.
  EXPECT_EQ(Walk(Key::Down, 2), (std::vector<std::string>{"Yes", "No"}));
  Press(Key::Enter);
  EXPECT_EQ(pressed, std::vector<std::string>{"no"});
}

TEST_F(KeyFocusTest, ADialogOpenedByAKeyTakesKeysFromTheNextFrameOn) {
  rummy::BuiltQuestion question = rummy::BuildQuestion(*canvas, "Question", "leave_table", {"Yes", "yes"}, {"No", "cancel"});
  question.panel.localScale = {1, 1, 1};  // open at once, as no pop-up waits
  question.no.onClick.AddListener([this] { pressed.push_back("no"); });
  // The listener holds `question` by reference, which is fine as the local outlives every press in
  // this test.
  AddButton(*canvas, "opens", {0, 300}).onClick.AddListener([&question] { question.panel.SetActive(true); });
  // Hidden before the first frame, so that "opens" is the only control the first Enter can press.
  question.panel.SetActive(false);
  t.Frames(1);
  Press(Key::Enter);
  ASSERT_TRUE(question.panel.activeInHierarchy());
  // Two spare frames: an Enter carried over into the dialog would have pressed "No" by now.
  t.Frames(2);
  EXPECT_EQ(pressed, std::vector<std::string>{"opens"}) << "the Enter that opened it pressed nothing in it";
  Press(Key::Enter);
  EXPECT_EQ(pressed, (std::vector<std::string>{"opens", "no"}));
}

TEST_F(KeyFocusTest, AChosenSliderTakesLeftAndRightForItsValue) {
  auto& slider = ui::CreateSlider(*canvas, "Slider", 0, 4, 2, true);
  ui::Layout(slider).Place({0.5f, 0.5f}, {0, 100}, {300, 40});
  AddButton(*canvas, "below", {0, -100});
  t.Frames(1);
  ASSERT_EQ(Chosen(), "Slider");
  // From 2, three steps of 1 would lead to 5; the value stops at the maximum of 4, and one Left
  // then gives 3. Down still leaves the slider.
  Press(Key::Right);
  Press(Key::Right);
  Press(Key::Right);
  EXPECT_EQ(slider.value(), 4);
  Press(Key::Left);
  EXPECT_EQ(slider.value(), 3);
  EXPECT_EQ(Walk(Key::Down, 1), std::vector<std::string>{"below"});
}

TEST_F(KeyFocusTest, AChosenColourPickerTurnsItsHueWithLeftAndRight) {
  auto& picker = ui::CreateColorPicker(*canvas, "Picker");
  ui::Layout(picker).Place({0.5f, 0.5f}, {0, 0}, {260, 200});
  // Pure red has hue 0, which puts the steps below right at the seam of the colour circle.
  picker.SetColor({1, 0, 0, 1});
  t.Frames(1);
  ASSERT_EQ(Chosen(), "Picker");
  const auto hueOf = [&picker] {
    float h = 0, s = 0, v = 0;
    engine::RgbToHsv(picker.color(), h, s, v);
    return h;
  };
  Press(Key::Right);
  // One press turns the hue by 1/24, about 0.042. Two Lefts from there pass 0 and wrap to 23/24,
  // about 0.958. The tolerance of 0.01 is less than a quarter of a step, so a missed press is
  // noticed.
  EXPECT_NEAR(hueOf(), 1 / 24.0f, 0.01f);
  Press(Key::Left);
  Press(Key::Left);
  EXPECT_NEAR(hueOf(), 23 / 24.0f, 0.01f);
  EXPECT_EQ(Chosen(), "Picker");
}

TEST_F(KeyFocusTest, AnAdOverEverythingIsClosedByKeysAndItsChoiceFramedOverIt) {
  // With the scene's own controls off, "behind" must stay unpressed, while the ad still takes
  // keys.
  focus->sceneControls = false;
  AddButton(*canvas, "behind", {0, 0});
  bool closed = false;
  adsdk::AdOverlay::Options options;
  options.onClosed = [&closed] { closed = true; };
  adsdk::AdOverlay::Open(options);
  t.Frames(1);
  // The frame appears only once the keyboard is used, so a key has to come before the checks on
  // it.
  Press(Key::Tab);
  ASSERT_EQ(Chosen(), "Close");
  // The frame is drawn after the ad's canvas, which came after every other one.
  const auto& canvases = t.world.canvases();
  const auto drawnAt = [&canvases](const std::string& name) {
    return std::find_if(canvases.begin(), canvases.end(),
                        [&name](const engine::Canvas* c) { return c->object().name == name; }) -
           canvases.begin();
  };
  EXPECT_GT(drawnAt("Key focus canvas"), drawnAt("AdOverlay"));
  ASSERT_TRUE(t.world.Find("Key focus")->activeInHierarchy());
  Press(Key::Enter);
  t.Frames(2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(adsdk::AdOverlay::Shown());
  EXPECT_TRUE(pressed.empty());
}

TEST_F(KeyFocusTest, WithoutSceneControlsOnlyADialogTakesKeys) {
  focus->sceneControls = false;
  AddButton(*canvas, "table button", {0, 300});
  t.Frames(1);
  Press(Key::Enter);
  EXPECT_FALSE(focus->chosen());
  EXPECT_TRUE(pressed.empty());
  // Having nothing to choose, the focus must not claim the Enter either, so that whoever asks this
  // frame finds the key unused.
  EXPECT_FALSE(rummy::KeyFocus::TookKeysThisFrame());
}

}  // namespace
