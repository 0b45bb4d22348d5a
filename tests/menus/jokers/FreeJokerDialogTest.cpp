// The daily free-joker offer: once per calendar day, with the remote number of jokers, granted
// once per take into the table's manager or the stored reserve.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "menus/jokers/FreeJokerDialogController.h"
#include "menus/jokers/JokerDialogs.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/UiBuilder.h"
#include "tests/menus/jokers/JokersTestSupport.h"

namespace {

using engine::PlayerPrefs;
using rummy::FreeJokerDialogController;
using testing_support::Find;
using testing_support::IsOpen;

const LocalDateTime kToday{2024, 3, 5, 10, 0, 0};

// A scene with the offer (and, when asked, the table's joker control), the remote value
// "free_jokers" given as JSON text (none: absent), and the clock on `now`.
struct OfferScene {
  explicit OfferScene(std::optional<std::string> freeJokers = "3", LocalDateTime now = kToday)
      : remote(freeJokers ? R"({"free_jokers": )" + *freeJokers + "}" : "{}"), clock(now) {}

  void Build(bool withTable) {
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    if (withTable) manager = &rummy::BuildJokerControl(canvas);
    offer = &rummy::BuildFreeJokerDialog(canvas, manager);
  }
  // The offer has been read and, when due, the dialog has popped up.
  void Open() { t.Frames(80); }
  void Tap(const std::string& name) {
    testing_support::Tap(t.world, name);
    t.Frames(1);
  }
  const std::string& TakeLabel() const { return offer->getJokersButtonText->text; }

  testing_support::EnglishTexts english;
  testing_support::TestWorld t;
  testing_support::RemoteValues remote;
  testing_support::LocalClockAt clock;
  BonusManager* manager = nullptr;
  FreeJokerDialogController* offer = nullptr;
};

TEST(FreeJokerOffer, IsMadeOnAnotherCalendarDayThanTheLastTake) {
  struct Case {
    std::optional<LocalDateTime> lastTake;  // none: never taken
    LocalDateTime today;
    bool offered;
  };
  const LocalDateTime tenthOfJanuary{2024, 1, 10, 9, 30, 0};
  const Case cases[] = {
      {tenthOfJanuary, {2024, 1, 10, 23, 59, 59}, false},
      {tenthOfJanuary, {2024, 1, 10, 0, 0, 0}, false},
      {tenthOfJanuary, {2025, 1, 10, 9, 30, 0}, true},  // the same day of another year
      {tenthOfJanuary, {2024, 1, 11, 0, 0, 0}, true},
      {LocalDateTime{2024, 12, 31, 23, 59, 59}, {2025, 1, 1, 0, 0, 0}, true},
      {LocalDateTime{2024, 3, 1, 8, 0, 0}, {2024, 2, 29, 22, 0, 0}, true},  // a clock put back
      {std::nullopt, {2024, 1, 1, 8, 0, 0}, true},                          // on 1 January
      {std::nullopt, {2024, 7, 4, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    OfferScene scene("3", c.today);
    if (c.lastTake) FreeJokerDialogController::SetLastStartTime(*c.lastTake);
    const std::string name = (c.lastTake ? c.lastTake->Format(DateCulture::German) : "never") + " / " +
                             c.today.Format(DateCulture::German);
    EXPECT_EQ(FreeJokerDialogController::FreeJokersAllowed(), c.offered) << name;
    scene.Build(false);
    scene.Open();
    EXPECT_EQ(IsOpen(scene.t.world, "Free jokers dialog"), c.offered) << name;
  }
}

TEST(FreeJokerOffer, AStoredTimeThatCannotBeReadCountsAsNeverTaken) {
  OfferScene scene("3", LocalDateTime{2024, 1, 1, 12, 0, 0});
  for (const char* text : {"", "yesterday", "31.12.2023 25:00:00", "2/30/2024 10:00:00 AM"}) {
    PlayerPrefs::SetString(FreeJokerDialogController::LAST_START_TIME_KEY, text);
    EXPECT_EQ(FreeJokerDialogController::LastStartTime(), LocalDateTime{}) << text;
    EXPECT_TRUE(FreeJokerDialogController::FreeJokersAllowed()) << text;
  }
}

TEST(FreeJokerOffer, ComesASecondAfterTheStartWithTheRemoteNumberOfJokers) {
  struct Case {
    std::optional<std::string> freeJokers;  // JSON; none: absent
    bool lastTakeToday;
    bool offered;
    std::string label;  // of the take button, also when no dialog is shown
    int warnings;
  };
  const std::string sceneLabel = "Get ${0} jokers";
  const Case cases[] = {
      {"5", false, true, "Get 5 jokers", 0},
      {"\"7\"", false, true, "Get 7 jokers", 0},
      {"5", true, false, "Get 5 jokers", 0},
      {"0", false, false, sceneLabel, 0},
      {"-2", false, false, sceneLabel, 0},
      {"\"many\"", false, true, "Get 3 jokers", 1},
      {"2.5", false, true, "Get 3 jokers", 1},
      {std::nullopt, false, true, "Get 3 jokers", 1},
      {"4294967301", false, true, "Get 2147483647 jokers", 0},  // held at the top, never wrapped
  };
  for (const Case& c : cases) {
    OfferScene scene(c.freeJokers);
    const std::string name = c.freeJokers.value_or("absent");
    if (c.lastTakeToday) FreeJokerDialogController::SetLastStartTime({2024, 3, 5, 9, 0, 0});
    scene.Build(false);
    scene.t.Frames(55);
    EXPECT_FALSE(IsOpen(scene.t.world, "Free jokers dialog")) << name << ": not before a second";
    EXPECT_EQ(scene.TakeLabel(), sceneLabel) << name;
    scene.Open();
    EXPECT_EQ(IsOpen(scene.t.world, "Free jokers dialog"), c.offered) << name;
    EXPECT_EQ(scene.TakeLabel(), c.label) << name;
    EXPECT_EQ(scene.t.log.Count("Remote value free_jokers is not a 64-bit number"), c.warnings) << name;
  }
}

// Taking the offer into the table's manager: the jokers arrive when the dialog has closed, the
// label changes at once and the control bounces once; a second press only closes the dialog.
TEST(FreeJokerOffer, ATakeGrantsOnceIntoTheTablesReserve) {
  OfferScene scene("3");
  scene.Build(true);
  int bounces = 0;
  testing_support::CountPlays(scene.manager->getBonusButton->object(), bounces);
  scene.Open();
  ASSERT_TRUE(IsOpen(scene.t.world, "Free jokers dialog"));
  EXPECT_EQ(scene.manager->labelAvaiableBonus->text, "Get more jokers");

  scene.Tap("Free jokers take");
  scene.Tap("Free jokers take");  // while the dialog shrinks
  EXPECT_EQ(FreeJokerDialogController::LastStartTime(), kToday);
  EXPECT_EQ(PlayerPrefs::GetString(FreeJokerDialogController::LAST_START_TIME_KEY), "3/5/2024 10:00:00 AM");
  EXPECT_EQ(BonusManager::AvailableBonus(), 0) << "granted once the dialog has closed";
  while (BonusManager::AvailableBonus() == 0 && scene.t.world.time() < 5) scene.t.Frames(1);
  EXPECT_EQ(BonusManager::AvailableBonus(), 3);
  EXPECT_EQ(scene.manager->labelAvaiableBonus->text, "Joker: 3") << "at once";
  scene.t.Frames(120);
  EXPECT_EQ(BonusManager::AvailableBonus(), 3);
  EXPECT_EQ(bounces, 1);
  EXPECT_FALSE(IsOpen(scene.t.world, "Free jokers dialog"));
  EXPECT_FALSE(FreeJokerDialogController::FreeJokersAllowed());
}

TEST(FreeJokerOffer, WithoutATableTheJokersGoIntoTheStoredReserve) {
  struct Case {
    std::string name;
    bool sceneEndsWhileClosing;
  };
  for (const Case& c : {Case{"closed", false}, Case{"scene ended while closing", true}}) {
    OfferScene scene("4");
    BonusManager::SetAvailableBonus(1);
    scene.Build(false);
    scene.Open();
    scene.Tap("Free jokers take");
    if (c.sceneEndsWhileClosing) Find(scene.t.world, "Canvas").Destroy();
    scene.t.Frames(30);
    EXPECT_EQ(BonusManager::AvailableBonus(), 5) << c.name;
  }
}

TEST(FreeJokerOffer, APressBeforeTheOfferHasBeenReadTakesNothing) {
  OfferScene scene("3");
  scene.Build(false);
  scene.t.Frames(2);
  scene.offer->TakeJokers();
  scene.Open();
  EXPECT_FALSE(PlayerPrefs::HasKey(FreeJokerDialogController::LAST_START_TIME_KEY));
  EXPECT_EQ(BonusManager::AvailableBonus(), 0);
  EXPECT_TRUE(IsOpen(scene.t.world, "Free jokers dialog")) << "the day's offer is still made";
}

// The take is stored in the language's date format; after a switch of the language on the same
// day the offer is not made again, and the stored text stays as it was written.
TEST(FreeJokerOffer, IsNotMadeAgainAfterTheLanguageChangedOnTheSameDay) {
  struct Case {
    const char* takenIn;
    const char* reopenedIn;
    const char* stored;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "en_US.UTF-8", "05.03.2024 10:00:00"},
      {"en_US.UTF-8", "de_DE.UTF-8", "3/5/2024 10:00:00 AM"},
  };
  for (const Case& c : cases) {
    OfferScene scene("3");
    setenv("LANG", c.takenIn, 1);
    scene.Build(false);
    scene.Open();
    ASSERT_TRUE(IsOpen(scene.t.world, "Free jokers dialog")) << c.takenIn;
    scene.Tap("Free jokers take");
    scene.t.Frames(30);
    ASSERT_EQ(PlayerPrefs::GetString(FreeJokerDialogController::LAST_START_TIME_KEY), c.stored);
    // The menu opened again later that day, in the other language.
    Find(scene.t.world, "Canvas").Destroy();
    scene.t.Frames(1);
    setenv("LANG", c.reopenedIn, 1);
    scene.Build(false);
    scene.Open();
    EXPECT_FALSE(IsOpen(scene.t.world, "Free jokers dialog")) << c.takenIn << " then " << c.reopenedIn;
    EXPECT_EQ(PlayerPrefs::GetString(FreeJokerDialogController::LAST_START_TIME_KEY), c.stored);
  }
  setenv("LANG", "en_US.UTF-8", 1);
}

}  // namespace
