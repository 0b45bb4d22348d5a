// The joker control of the table through its taps: jokers from the reserve into the hand, the
// get-more-jokers dialog with its rewarded video, the label and the bounce as the reserve
// changes, and no joker lost while the table refuses one.
#include <gtest/gtest.h>

#include <string>

#include "ads/GamePlacements.h"
#include "menus/jokers/BonusManager.h"
#include "menus/jokers/JokerDialogs.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/SimulatedNetwork.h"
#include "platform/engine/TweenAnimation.h"
#include "platform/engine/UiBuilder.h"
#include "tests/ads/AdsTestWorld.h"
#include "tests/menus/jokers/JokersTestSupport.h"

namespace {

using testing_support::Find;
using testing_support::IsOpen;

// A table canvas with the joker control; the table's hand is a count of granted jokers, and
// whether it takes one is `tableAccepts`. The world steps one second per frame.
struct JokerTable {
  testing_support::EnglishTexts english;
  testing_support::AdsTestWorld ads;
  engine::World& world = ads.t.world;
  zolb::core::LogCapture& log = ads.t.log;
  int jokersInHand = 0;
  bool tableAccepts = true;
  BonusManager* manager = nullptr;

  void BuildTable() {
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    manager = &rummy::BuildJokerControl(canvas);
    manager->onBonusGrantedEvent.AddListener([this] { ++jokersInHand; });
    manager->jokerAccepted = [this] { return tableAccepts; };
  }
  // The ad facade as the main menu starts it, serving the built-in placements.
  void StartAds() {
    zolb::AdMediator::CreateAdMediatorObject();
    ASSERT_TRUE(ads.StepUntil([&] { return log.Count("Init mediator for rewarded video") > 0; }));
  }
  // The tap is handled in the next frame, and what it starts to animate moves in the one after.
  void Tap(const std::string& name) {
    testing_support::Tap(world, name);
    ads.t.Frames(2);
  }
  const std::string& Label() const { return manager->labelAvaiableBonus->text; }
  // Counts how often the joker control's animations are played.
  void CountBounces() { testing_support::CountPlays(manager->getBonusButton->object(), bounces); }
  int bounces = 0;
};

// One table for a test; tests with a table of cases make one per case instead.
struct BonusManagerTest : ::testing::Test, JokerTable {};

TEST(BonusManager, APressTakesAJokerFromTheReserveOrOpensTheDialogWhenItIsEmpty) {
  struct Case {
    int reserve;
    int reserveAfter, granted;
    bool dialogOpen;
    std::string label;
  };
  const Case cases[] = {
      {2, 1, 1, false, "Joker: 1"},
      {1, 0, 1, false, "Get more jokers"},
      {0, 0, 0, true, "Get more jokers"},
  };
  for (const Case& c : cases) {
    JokerTable table;
    BonusManager::SetAvailableBonus(c.reserve);
    table.BuildTable();
    table.ads.t.Frames(2);
    table.Tap("Joker button");
    EXPECT_EQ(BonusManager::AvailableBonus(), c.reserveAfter) << c.reserve;
    EXPECT_EQ(table.jokersInHand, c.granted) << c.reserve;
    EXPECT_EQ(IsOpen(table.world, "Get jokers dialog"), c.dialogOpen) << c.reserve;
    EXPECT_EQ(table.Label(), c.label) << c.reserve;
  }
}

TEST_F(BonusManagerTest, TheLabelFollowsTheReserveAndTheControlBouncesOnlyWhenItGrows) {
  BuildTable();
  CountBounces();
  EXPECT_EQ(Label(), "Get more jokers");
  ads.t.Frames(3);
  EXPECT_EQ(Label(), "Get more jokers");
  EXPECT_EQ(bounces, 0);

  manager->BonusPurchased(3);
  EXPECT_EQ(Label(), "Joker: 3") << "at once, not at the next periodic update";
  ads.t.Frames(3);
  EXPECT_EQ(bounces, 1);
  EXPECT_NE(manager->getBonusButton->object().GetComponent<engine::TweenAnimation>()->tween(), nullptr)
      << "the control's own bounce was played too";

  Tap("Joker button");
  ads.t.Frames(2);
  EXPECT_EQ(Label(), "Joker: 2");
  EXPECT_EQ(bounces, 1) << "a shrinking reserve plays nothing";

  // A reserve grown elsewhere (the daily offer in the menu) shows at the next periodic update.
  BonusManager::AddToReserve(2);
  ads.t.Frames(1);
  EXPECT_EQ(Label(), "Joker: 4");
  ads.t.Frames(1);
  EXPECT_EQ(bounces, 2);
}

TEST_F(BonusManagerTest, WhileTheTableRefusesAJokerTheReserveStaysAndTheControlIsDimmed) {
  BonusManager::SetAvailableBonus(2);
  BuildTable();
  ads.t.Frames(2);
  auto* fade = manager->getBonusButton->object().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(manager->getBonusButton->IsInteractable());
  EXPECT_EQ(fade->alpha, 1);

  tableAccepts = false;  // a computer player's turn
  ads.t.Frames(1);
  EXPECT_FALSE(manager->getBonusButton->IsInteractable());
  EXPECT_EQ(fade->alpha, BonusManager::DIMMED_ALPHA);
  Tap("Joker button");
  manager->OnGetBonusClicked();  // also when called without a tap
  EXPECT_EQ(BonusManager::AvailableBonus(), 2);
  EXPECT_EQ(jokersInHand, 0);
  EXPECT_EQ(Label(), "Joker: 2");
  EXPECT_FALSE(IsOpen(world, "Get jokers dialog"));
  EXPECT_EQ(log.Count("Joker kept in reserve"), 1);

  tableAccepts = true;
  ads.t.Frames(1);
  EXPECT_TRUE(manager->getBonusButton->IsInteractable());
  EXPECT_EQ(fade->alpha, 1);
  Tap("Joker button");
  EXPECT_EQ(BonusManager::AvailableBonus(), 1);
  EXPECT_EQ(jokersInHand, 1);
}

TEST(BonusManager, TheVideoButtonShowsExactlyWhenAVideoIsReady) {
  for (const bool fills : {true, false}) {
    JokerTable table;
    adsdk::SimulatedNetwork::SetDefaultScript({.fills = fills, .latencyMs = 0});
    table.StartAds();
    table.BuildTable();
    table.ads.Settle(3);  // the start step preloads a video for the empty reserve
    table.Tap("Joker button");
    EXPECT_TRUE(IsOpen(table.world, "Get jokers dialog"));
    EXPECT_EQ(Find(table.world, "Joker video").activeSelf(), fills);
    table.Tap("Get jokers close");
    EXPECT_FALSE(IsOpen(table.world, "Get jokers dialog"));
  }
}

// A video watched to its end earns one joker: into the hand while the table takes one,
// otherwise into the reserve, and also when the table's scene has gone meanwhile.
TEST(BonusManager, AWatchedVideosJokerGoesIntoTheHandOrElseIntoTheReserve) {
  enum class During { Nothing, TableRefuses, SceneGone };
  struct Case {
    During during;
    int inHand, reserve;
  };
  const Case cases[] = {
      {During::Nothing, 1, 0},
      {During::TableRefuses, 0, 1},
      {During::SceneGone, 0, 1},
  };
  for (const Case& c : cases) {
    JokerTable table;
    table.StartAds();
    table.BuildTable();
    table.ads.Settle(3);
    table.Tap("Joker button");
    table.Tap("Joker video");
    ASSERT_NE(adsdk::AdOverlay::Shown(), nullptr);
    if (c.during == During::TableRefuses) table.tableAccepts = false;
    if (c.during == During::SceneGone) Find(table.world, "Canvas").Destroy();
    table.ads.Settle(8);
    ASSERT_TRUE(adsdk::AdOverlay::Shown()->rewardEarned());
    adsdk::AdOverlay::Shown()->Close();
    table.ads.Settle(2);
    EXPECT_EQ(table.jokersInHand, c.inHand) << static_cast<int>(c.during);
    EXPECT_EQ(BonusManager::AvailableBonus(), c.reserve) << static_cast<int>(c.during);
    if (c.during != During::SceneGone) {
      EXPECT_FALSE(IsOpen(table.world, "Get jokers dialog"));
      EXPECT_EQ(table.Label(), c.reserve ? "Joker: 1" : "Get more jokers");
    }
    EXPECT_EQ(table.log.Count("Fetch rewarded video for: free_joker"), 2) << "the next video is preloaded";
  }
}

TEST(BonusManager, AVideoIsPreloadedAtStartAndEveryMinuteWhileTheReserveIsEmpty) {
  for (const int reserve : {0, 1}) {
    JokerTable table;
    table.StartAds();
    BonusManager::SetAvailableBonus(reserve);
    table.BuildTable();
    table.ads.t.Frames(1);
    const int atStart = table.log.Count("Fetch rewarded video for: free_joker");
    table.ads.AdvanceTo(table.world.time() + 120);
    const int afterTwoMinutes = table.log.Count("Fetch rewarded video for: free_joker");
    EXPECT_EQ(atStart, reserve == 0 ? 1 : 0) << reserve;
    EXPECT_EQ(afterTwoMinutes, reserve == 0 ? 3 : 0) << reserve;
  }
}

}  // namespace
