// The tutorial: over the first table of this device, one step at a time with the places it
// speaks of framed, skippable, and never again by itself once seen; "How to play" brings it back.
#include "platform/engine/Input.h"
#include "platform/engine/Preferences.h"
#include "table/guidance/TutorialController.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

using rummy::TutorialController;

class TutorialTest : public TableTest {
 protected:
  // A table as the player's own start opens it: with the stored flags as they are.
  void OpenAsStored(rummy::GameHandOver::Tutorial request = rummy::GameHandOver::Tutorial::None) {
    tw.world.RegisterScene("Game", rummy::BuildGameScene);
    tw.world.LoadScene("Game", rummy::GameHandOver{CraftedGame(2, "R1 B2 Y9"), request});
    Frames(75);
  }
  TutorialController& tutorial() { return *Find("Canvas").GetComponent<TutorialController>(); }
  int FramedPlaces() {
    int framed = 0;
    for (const auto& child : Find("Canvas").children())
      if (child->name == "Tutorial place" && child->activeInHierarchy()) ++framed;
    return framed;
  }
};

TEST_F(TutorialTest, TheFirstTableShowsItStepByStepWithItsPlacesFramedAndTheTextClearOfThem) {
  OpenAsStored();
  ASSERT_TRUE(Find("Tutorial").activeInHierarchy());
  EXPECT_EQ(Find("Tutorial step").GetComponent<engine::Text>()->text, "1/9");
  // Undo, on the last step, is not framed before the draw, when it is not shown.
  const std::vector<int> framedPerStep = {1, 2, 3, 2, 0, 1, 1, 1, 1};
  for (std::size_t step = 0; step < framedPerStep.size(); ++step) {
    Frames(1);
    EXPECT_EQ(tutorial().step(), static_cast<int>(step));
    EXPECT_EQ(FramedPlaces(), framedPerStep[step]) << "step " << step + 1;
    EXPECT_FALSE(Find("Tutorial text").GetComponent<engine::Text>()->text.empty());
    const engine::Rect panel = Find("Tutorial").GetComponent<engine::RectTransform>()->worldRect();
    for (const auto& child : Find("Canvas").children()) {
      if (child->name != "Tutorial place" || !child->activeInHierarchy()) continue;
      const engine::Rect framed = child->GetComponent<engine::RectTransform>()->worldRect();
      EXPECT_EQ(panel.Intersect(framed).width * panel.Intersect(framed).height, 0) << "step " << step + 1;
    }
    const bool last = step + 1 == framedPerStep.size();
    EXPECT_EQ(Find("Tutorial next").GetComponentsInChildren<engine::Text>().front()->text, last ? "Let's play" : "Next");
    TapElement("Tutorial next");
  }
  Frames(1);
  EXPECT_FALSE(Find("Tutorial").activeInHierarchy());
  EXPECT_EQ(FramedPlaces(), 0);
}

TEST_F(TutorialTest, EnterTurnsThePagesAndEscapeClosesItWithoutLeavingTheTable) {
  OpenAsStored();
  tw.world.input().KeyDown(engine::Key::Enter);
  Frames(2);
  EXPECT_EQ(tutorial().step(), 1);
  tw.world.input().KeyDown(engine::Key::Space);
  Frames(2);
  EXPECT_EQ(tutorial().step(), 2);
  tw.world.input().KeyDown(engine::Key::Escape);
  Frames(2);
  EXPECT_FALSE(tutorial().IsOpen());
  EXPECT_FALSE(Find("Tutorial").activeInHierarchy());
  EXPECT_EQ(tw.world.sceneName(), "Game");
  EXPECT_FALSE(table().leaveQuestionOpen());
  EXPECT_FALSE(state().currentPlayerHasCardTaken);  // the keys never reached the table
}

TEST_F(TutorialTest, SkipClosesItAndTheNextTableDoesNotShowItAgain) {
  OpenAsStored();
  TapElement("Tutorial next");
  TapElement("Tutorial skip");
  Frames(1);
  EXPECT_FALSE(Find("Tutorial").activeInHierarchy());
  EXPECT_EQ(FramedPlaces(), 0);
  // The table underneath is playable at once.
  TapElement("Stock");
  EXPECT_TRUE(state().currentPlayerHasCardTaken);
  OpenAsStored();
  EXPECT_FALSE(Find("Tutorial").activeInHierarchy());
}

TEST_F(TutorialTest, WhileItIsOpenTheKeysLeaveTheTableAlone) {
  OpenAsStored();
  ASSERT_TRUE(Find("Tutorial").activeInHierarchy());
  tw.world.input().KeyDown(engine::Key::Enter);
  Frames(2);
  EXPECT_FALSE(state().currentPlayerHasCardTaken);
  TapElement("Tutorial skip");
  tw.world.input().KeyDown(engine::Key::Enter);
  Frames(2);
  EXPECT_TRUE(state().currentPlayerHasCardTaken);
}

TEST_F(TutorialTest, AskedForFromTheMenuItOpensOnTheNextTableOnce) {
  engine::PlayerPrefs::SetInt(TutorialController::FLAG_NAME, 1);
  OpenAsStored(rummy::GameHandOver::Tutorial::OverGame);
  EXPECT_TRUE(Find("Tutorial").activeInHierarchy());
  EXPECT_EQ(tutorial().step(), 0);
  OpenAsStored();
  EXPECT_FALSE(Find("Tutorial").activeInHierarchy());
}

}  // namespace
}  // namespace table_testing
