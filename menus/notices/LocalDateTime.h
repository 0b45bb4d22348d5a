// Local calendar dates and times as the notices store them: as text in the device culture's
// general date-and-time format, or as a tick count (100-nanosecond steps since 1 January of
// year 1, 00:00, local time). Both forms count wall-clock time and know nothing of time zones,
// so a difference of two of them is the difference the player sees on the clock.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Device.h"

// The cultures whose general date-and-time format is written and read: German
// ("dd.MM.yyyy HH:mm:ss") and, for every other language, US English ("M/d/yyyy h:mm:ss tt").
enum class DateCulture { English, German };

struct LocalDateTime {
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;

  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;

  auto operator<=>(const LocalDateTime&) const = default;

  // The system clock's time in the local time zone, to the second.
  static LocalDateTime Now();
  static DateCulture CultureOf(engine::SystemLanguage language);
  static DateCulture DeviceCulture() { return CultureOf(engine::Device::systemLanguage()); }

  int64_t ticks() const;
  std::string Format(DateCulture culture) const;
  // None when `text` is not a valid date and time in the culture's format (surrounding white
  // space aside): wrong separators, a day the month does not have, an hour past the clock.
  static std::optional<LocalDateTime> Parse(const std::string& text, DateCulture culture);
  // The same in `culture`'s format or, failing that, in the other culture's: a text written
  // before the device's language changed still reads. The two formats never share a text.
  static std::optional<LocalDateTime> ParseInAnyCulture(const std::string& text, DateCulture culture);
  // Whole days from `fromTicks` to `toTicks`, truncated toward zero (negative when the clock
  // went back).
  static int64_t WholeDaysBetween(int64_t fromTicks, int64_t toTicks) {
    return (toTicks - fromTicks) / TICKS_PER_DAY;
  }
};
