// The behaviours that act once at a start, over the stored record of earlier starts: the
// reminder, the run-later and the run-once events. Each start is a new object in one world
// whose preference store outlives them, as the store outlives the runs of the game.
#include <gtest/gtest.h>

#include <vector>

#include "menus/notices/DelayedAction.h"
#include "menus/notices/FirstTimeRunner.h"
#include "menus/notices/Reminder.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/TestWorld.h"

namespace {

using DT = LocalDateTime;
using engine::PlayerPrefs;
using engine::SceneObject;
using testing_support::TestWorld;

// One start of a reminder at `when`: whether it showed its object.
bool StartReminderAt(TestWorld& test, DT when, int periodDays = 1, bool showAtStart = true) {
  auto& reminded = SceneObject::Create("Reminded");
  reminded.SetActive(false);
  auto& holder = SceneObject::Create("Reminder");
  holder.AddComponentWith<Reminder>([&](Reminder& reminder) {
    reminder.showAtStart = showAtStart;
    reminder.reminderPeriodDays = periodDays;
    reminder.objectToEnable = &reminded;
    reminder.now = [when] { return when; };
  });
  test.Frames(1);
  const bool shown = reminded.activeSelf();
  holder.Destroy();
  reminded.Destroy();
  return shown;
}

TEST(Reminder, ShowsAtTheFirstStartAndStoresTheTime) {
  TestWorld test;
  const DT now{2025, 3, 10, 10, 0, 0};
  EXPECT_FALSE(StartReminderAt(test, now, 1, false));
  EXPECT_FALSE(PlayerPrefs::HasKey("Reminder.lastShowTime"));
  EXPECT_TRUE(StartReminderAt(test, now));
  EXPECT_EQ(PlayerPrefs::GetString("Reminder.lastShowTime"), now.Format(DT::DeviceCulture()));
  EXPECT_FALSE(StartReminderAt(test, now));
}

TEST(Reminder, ShowsAgainOnlyAfterMoreWholeDaysThanItsPeriod) {
  struct Case {
    DT shown, later;
    int periodDays;
    bool showsAgain;
  };
  const Case cases[] = {
      {{2025, 3, 10, 10, 0, 0}, {2025, 3, 11, 10, 0, 0}, 1, false},  // the next day
      {{2025, 3, 10, 10, 0, 0}, {2025, 3, 12, 9, 59, 59}, 1, false},
      {{2025, 3, 10, 10, 0, 0}, {2025, 3, 12, 10, 0, 0}, 1, true},   // two whole days
      {{2025, 3, 10, 23, 0, 0}, {2025, 3, 11, 1, 0, 0}, 0, false},
      {{2025, 3, 10, 10, 0, 0}, {2025, 3, 11, 10, 0, 0}, 0, true},
      {{2024, 12, 31, 22, 0, 0}, {2025, 1, 1, 23, 0, 0}, 1, false},  // over the new year
      {{2024, 12, 31, 22, 0, 0}, {2025, 1, 2, 22, 0, 0}, 1, true},
      {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 1, true},    // over 29 February
      {{2023, 2, 28, 12, 0, 0}, {2023, 3, 1, 12, 0, 0}, 1, false},
      {{2025, 1, 1, 8, 0, 0}, {2025, 1, 8, 8, 0, 0}, 7, false},
      {{2025, 1, 1, 8, 0, 0}, {2025, 1, 9, 8, 0, 0}, 7, true},
  };
  for (const Case& c : cases) {
    TestWorld test;
    ASSERT_TRUE(StartReminderAt(test, c.shown, c.periodDays));
    EXPECT_EQ(StartReminderAt(test, c.later, c.periodDays), c.showsAgain)
        << c.shown.Format(DateCulture::German) << " -> " << c.later.Format(DateCulture::German);
  }
}

TEST(Reminder, BlankTextCountsAsNeverShownAndUnreadableTextAsNotDue) {
  TestWorld test;
  const DT now{2025, 3, 10, 10, 0, 0};
  PlayerPrefs::SetString("Reminder.lastShowTime", "  \t");
  EXPECT_TRUE(StartReminderAt(test, now));

  PlayerPrefs::SetString("Reminder.lastShowTime", "last tuesday");
  EXPECT_FALSE(StartReminderAt(test, now));
  EXPECT_EQ(PlayerPrefs::GetString("Reminder.lastShowTime"), "last tuesday");
  EXPECT_EQ(test.log.Count("Reminder: the last show time is no date and time: last tuesday"), 1);
}

// One start of a run-later event at `when`: whether it raised its action.
bool StartDelayedActionAt(TestWorld& test, DT when, float days, int instance = 7) {
  auto& holder = SceneObject::Create("Delayed");
  int raised = 0;
  holder.AddComponentWith<DelayedAction>([&](DelayedAction& delayed) {
    delayed.instanceNumber = instance;
    delayed.daysAfterFirstRun = days;
    delayed.now = [when] { return when; };
    delayed.action.AddListener([&raised] { ++raised; });
  });
  test.Frames(1);
  holder.Destroy();
  return raised == 1;
}

TEST(DelayedAction, TheFirstStartStoresItsTicksUnderTheInstanceNumberAndRaisesNothing) {
  TestWorld test;
  const DT first{2025, 12, 30, 12, 0, 0};
  EXPECT_FALSE(StartDelayedActionAt(test, first, 0));
  EXPECT_EQ(PlayerPrefs::GetString("7firstRun"), std::to_string(first.ticks()));
  // With no delay the second start raises the action already.
  EXPECT_TRUE(StartDelayedActionAt(test, first, 0));
  EXPECT_EQ(PlayerPrefs::GetString("7firstRun"), std::to_string(first.ticks()));
  // Another instance keeps its own first start.
  EXPECT_FALSE(StartDelayedActionAt(test, first, 0, 8));
  EXPECT_TRUE(PlayerPrefs::HasKey("8firstRun"));
}

TEST(DelayedAction, RaisesAtEveryStartOnceTheWholeDaysHavePassed) {
  struct Case {
    float days;
    DT later;
    bool raised;
  };
  const DT first{2025, 12, 30, 12, 0, 0};
  const Case cases[] = {
      {3, {2026, 1, 2, 11, 59, 59}, false},  // 2 days and 23:59:59, over the new year
      {3, {2026, 1, 2, 12, 0, 0}, true},
      {3, {2026, 2, 14, 8, 0, 0}, true},
      {0.5f, {2025, 12, 31, 0, 0, 0}, false},  // half a day has passed, but no whole day
      {0.5f, {2025, 12, 31, 12, 0, 0}, true},
      {1, {2025, 12, 29, 12, 0, 0}, false},  // the clock went back
  };
  for (const Case& c : cases) {
    TestWorld test;
    StartDelayedActionAt(test, first, c.days);
    EXPECT_EQ(StartDelayedActionAt(test, c.later, c.days), c.raised)
        << c.days << " days, " << c.later.Format(DateCulture::German);
    EXPECT_EQ(StartDelayedActionAt(test, c.later, c.days), c.raised) << "repeats";
  }
}

TEST(DelayedAction, ATextThatIsNoTickCountRaisesNothingAndStays) {
  for (const char* text : {"12ab", "-", "1.5e9", "soon"}) {
    TestWorld test;
    PlayerPrefs::SetString("7firstRun", text);
    EXPECT_FALSE(StartDelayedActionAt(test, {2030, 1, 1, 0, 0, 0}, 0)) << text;
    EXPECT_EQ(PlayerPrefs::GetString("7firstRun"), text);
  }
}

TEST(FirstTimeRunner, RaisesOnceUnlessInDebug) {
  struct Case {
    bool debug;
    bool flagBefore;
    int raisedInThreeStarts;
  };
  const Case cases[] = {{false, false, 1}, {true, false, 3}, {false, true, 0}, {true, true, 3}};
  for (const Case& c : cases) {
    TestWorld test;
    // A flag stored with any value counts: it is the key that tells.
    if (c.flagBefore) PlayerPrefs::SetInt("tutorial_shown", 0);
    int raised = 0;
    for (int start = 0; start < 3; ++start) {
      auto& holder = SceneObject::Create("Runner");
      holder.AddComponentWith<FirstTimeRunner>([&](FirstTimeRunner& runner) {
        runner.flagName = "tutorial_shown";
        runner.debug = c.debug;
        runner.onStart.AddListener([&raised] { ++raised; });
      });
      test.Frames(1);
      holder.Destroy();
    }
    EXPECT_EQ(raised, c.raisedInThreeStarts) << c.debug << c.flagBefore;
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial_shown", -1), c.raisedInThreeStarts > 0 ? 1 : 0);
  }
}

}  // namespace
