/*
 * Pins down how LocalDateTime turns a calendar time into ticks and text and back. Most tests walk
 * a table of fixed times, so the expected values do not depend on the day or the machine; only the
 * last one reads the real clock. Format and Parse are checked as a pair for each culture, then
 * Parse alone on texts it must refuse, then ParseInAnyCulture on text written in either form. Day
 * counts are taken from ticks, which ties WholeDaysBetween to the tick values checked first.
 */
#include <gtest/gtest.h>

#include "menus/notices/LocalDateTime.h"

namespace {

using DT = LocalDateTime;

TEST(LocalDateTime, TicksCountHundredNanosecondsSinceTheFirstDayOfYearOne) {
  struct Case {
    DT time;
    int64_t ticks;
  };
  // The 1970 row is 719162 days of 864,000,000,000 ticks each. The last row lies one second, or
  // 10,000,000 ticks, before the year 10000 would begin.
  const Case cases[] = {
      {{1, 1, 1, 0, 0, 0}, 0},
      {{1, 1, 2, 0, 0, 1}, DT::TICKS_PER_DAY + DT::TICKS_PER_SECOND},
      {{1970, 1, 1, 0, 0, 0}, 621'355'968'000'000'000},
      {{2024, 2, 29, 13, 45, 30}, 638'448'111'300'000'000},
      {{9999, 12, 31, 23, 59, 59}, 3'155'378'975'990'000'000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.time.ticks(), c.ticks) << c.time.year;
}

TEST(LocalDateTime, WritesTheGeneralFormatOfEachCultureAndReadsItBack) {
  struct Case {
    DT time;
    const char* english;
    const char* german;
  };
  // The English form pads neither month, day nor hour, but keeps four digits for the year.
  // Midnight and noon are the edge cases of its clock: hour 0 is written 12 AM and hour 12 is
  // written 12 PM.
  const Case cases[] = {
      {{2025, 1, 5, 15, 4, 5}, "1/5/2025 3:04:05 PM", "05.01.2025 15:04:05"},
      {{2025, 12, 31, 0, 0, 0}, "12/31/2025 12:00:00 AM", "31.12.2025 00:00:00"},
      {{2024, 2, 29, 12, 30, 59}, "2/29/2024 12:30:59 PM", "29.02.2024 12:30:59"},
      {{2024, 11, 3, 11, 59, 0}, "11/3/2024 11:59:00 AM", "03.11.2024 11:59:00"},
      {{1, 1, 1, 23, 0, 0}, "1/1/0001 11:00:00 PM", "01.01.0001 23:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.time.Format(DateCulture::English), c.english);
    EXPECT_EQ(c.time.Format(DateCulture::German), c.german);
    EXPECT_EQ(DT::Parse(c.english, DateCulture::English), c.time) << c.english;
    EXPECT_EQ(DT::Parse(c.german, DateCulture::German), c.time) << c.german;
  }
  // White space around the text is ignored at both ends. The parentheses around the expected value
  // keep the macro from splitting it at its commas.
  EXPECT_EQ(DT::Parse("  05.01.2025 15:04:05\n", DateCulture::German), (DT{2025, 1, 5, 15, 4, 5}));
}

TEST(LocalDateTime, ParseRefusesTextsThatAreNoDateAndTimeOfTheCulture) {
  struct Case {
    const char* text;
    DateCulture culture;
  };
  // Nearly every row breaks a single rule, so a failing row points at the check that is gone.
  // Parse is strict about the culture: a valid German text is refused as English and the reverse.
  const Case cases[] = {
      {"", DateCulture::German},
      {"   ", DateCulture::English},
      {"yesterday", DateCulture::English},
      {"05.01.2025", DateCulture::German},                // no time
      {"31.02.2025 10:00:00", DateCulture::German},       // no such day
      {"29.02.2023 10:00:00", DateCulture::German},       // not a leap year
      {"01.13.2025 10:00:00", DateCulture::German},
      {"01.01.2025 24:00:00", DateCulture::German},
      {"01.01.2025 10:60:00", DateCulture::German},
      {"01.01.0000 10:00:00", DateCulture::German},
      {"13/1/2025 1:00:00 PM", DateCulture::English},     // month 13
      {"1/1/2025 0:30:00 AM", DateCulture::English},      // the clock has no hour 0
      {"1/1/2025 13:00:00 PM", DateCulture::English},
      {"1/1/2025 1:00:00", DateCulture::English},         // no AM or PM
      {"05.01.2025 15:04:05", DateCulture::English},      // the other culture's form
      {"1/5/2025 3:04:05 PM", DateCulture::German},
      {"05.01.2025 15:04:05 extra", DateCulture::German},
  };
  for (const Case& c : cases) EXPECT_FALSE(DT::Parse(c.text, c.culture).has_value()) << "\"" << c.text << "\"";
}

TEST(LocalDateTime, EitherCulturesFormatReadsInAnyCulture) {
  // Swapping day and month would give 1 May, and losing the PM would give 3 o'clock, so either
  // mistake shows.
  const LocalDateTime afternoon{2025, 1, 5, 15, 4, 5};
  for (DateCulture written : {DateCulture::German, DateCulture::English})
    for (DateCulture reading : {DateCulture::German, DateCulture::English})
      EXPECT_EQ(DT::ParseInAnyCulture(afternoon.Format(written), reading), afternoon)
          << afternoon.Format(written) << " read as " << (reading == DateCulture::German ? "German" : "English");
  // Trying both forms does not loosen the checks: 31 February stays refused whichever culture is
  // asked for.
  EXPECT_FALSE(DT::ParseInAnyCulture("yesterday", DateCulture::German).has_value());
  EXPECT_FALSE(DT::ParseInAnyCulture("31.02.2025 10:00:00", DateCulture::English).has_value());
}

TEST(LocalDateTime, WholeDaysAreTruncatedTowardZeroAcrossMonthsAndYears) {
  struct Case {
    DT from, to;
    int64_t days;
  };
  // Full 24-hour spans count, not changes of date: 23:00 to 01:00 is 0 days. Backwards, 23 hours
  // give 0, where rounding down would give -1, and 25 hours give -1.
  const Case cases[] = {
      {{2024, 12, 31, 23, 0, 0}, {2025, 1, 1, 1, 0, 0}, 0},  // a new year, two hours later
      {{2024, 12, 31, 12, 0, 0}, {2025, 1, 2, 11, 59, 59}, 1},
      {{2024, 12, 31, 12, 0, 0}, {2025, 12, 31, 12, 0, 0}, 365},
      {{2023, 12, 31, 12, 0, 0}, {2024, 12, 31, 12, 0, 0}, 366},
      {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 2},
      {{2023, 2, 28, 12, 0, 0}, {2023, 3, 1, 12, 0, 0}, 1},
      {{2025, 1, 10, 9, 0, 0}, {2026, 1, 10, 9, 0, 0}, 365},  // the same day of the year, a year on
      {{2025, 3, 10, 10, 0, 0}, {2025, 3, 9, 11, 0, 0}, 0},   // 23 hours back
      {{2025, 3, 10, 10, 0, 0}, {2025, 3, 9, 9, 0, 0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DT::WholeDaysBetween(c.from.ticks(), c.to.ticks()), c.days)
        << c.from.Format(DateCulture::German) << " -> " << c.to.Format(DateCulture::German);
}

TEST(LocalDateTime, NowIsAValidTimeInEveryCulture) {
  // The text holds whole seconds, so the round trip is equal only if Now carries nothing finer.
  const DT now = DT::Now();
  for (DateCulture culture : {DateCulture::English, DateCulture::German})
    EXPECT_EQ(DT::Parse(now.Format(culture), culture), now);
  // A language other than German, here French, falls back to the English form.
  EXPECT_EQ(DT::CultureOf(engine::SystemLanguage::German), DateCulture::German);
  EXPECT_EQ(DT::CultureOf(engine::SystemLanguage::French), DateCulture::English);
}

}  // namespace
