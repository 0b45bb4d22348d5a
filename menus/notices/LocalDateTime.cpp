/*
 * Converts between the fields of a date and time, their text in two cultures and a tick count.
 * Format and Parse mirror each other: what Format writes for a valid time, Parse reads back in the
 * same culture. Parse lets a text through only after its pattern and then IsValid accept it,
 * whereas ticks and Format take the fields as they stand.
 */
#include "menus/notices/LocalDateTime.h"

#include <chrono>
#include <ctime>
#include <regex>

namespace {

// Days from 1 January of year 1 to 1 January 1970, the origin of the standard calendar count.
constexpr int64_t kDaysBeforeUnixEpoch = 719'162;

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Pads with leading zeros, so year 987 becomes "0987" and fits the four year digits that Parse
// demands.
std::string FourDigits(int value) {
  std::string text = std::to_string(value);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

bool IsValid(const LocalDateTime& t) {
  namespace chrono = std::chrono;
  const chrono::year_month_day date{chrono::year{t.year}, chrono::month{static_cast<unsigned>(t.month)},
                                    chrono::day{static_cast<unsigned>(t.day)}};
  // The year needs its own test because the calendar type also accepts year 0 and negative years.
  // date.ok() knows month lengths and leap years: 29 February passes in 2024 and fails in 2023.
  return t.year >= 1 && date.ok() && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
         t.second >= 0 && t.second < 60;
}

}  // namespace

LocalDateTime LocalDateTime::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          // A leap second reads as the last second of its minute.
          local.tm_sec < 60 ? local.tm_sec : 59};
}

DateCulture LocalDateTime::CultureOf(engine::SystemLanguage language) {
  return language == engine::SystemLanguage::German ? DateCulture::German : DateCulture::English;
}

int64_t LocalDateTime::ticks() const {
  namespace chrono = std::chrono;
  const chrono::sys_days date{chrono::year{year} / chrono::month{static_cast<unsigned>(month)} /
                              chrono::day{static_cast<unsigned>(day)}};
  // The calendar count is negative before 1970, so the sum starts at zero: 1 January of year 1
  // gives -719162 + 719162 = 0 days.
  const int64_t days = date.time_since_epoch().count() + kDaysBeforeUnixEpoch;
  const int64_t seconds = (static_cast<int64_t>(hour) * 60 + minute) * 60 + second;
  return days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND;
}

std::string LocalDateTime::Format(DateCulture culture) const {
  const std::string time = TwoDigits(minute) + ":" + TwoDigits(second);
  if (culture == DateCulture::German)
    return TwoDigits(day) + "." + TwoDigits(month) + "." + FourDigits(year) + " " + TwoDigits(hour) + ":" + time;
  // The twelve-hour clock has no hour 0: hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
  const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
  return std::to_string(month) + "/" + std::to_string(day) + "/" + FourDigits(year) + " " +
         std::to_string(clockHour) + ":" + time + (hour < 12 ? " AM" : " PM");
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& text, DateCulture culture) {
  // The patterns bound the number of digits, so std::stoi below can neither fail nor overflow.
  // They take one or two digits for day, month and hour, which is looser than what Format writes.
  static const std::regex german(R"(\s*(\d{1,2})\.(\d{1,2})\.(\d{4}) (\d{1,2}):(\d{2}):(\d{2})\s*)");
  static const std::regex english(R"(\s*(\d{1,2})/(\d{1,2})/(\d{4}) (\d{1,2}):(\d{2}):(\d{2}) (AM|PM)\s*)");
  std::smatch m;
  LocalDateTime t;
  if (culture == DateCulture::German) {
    if (!std::regex_match(text, m, german)) return std::nullopt;
    t = {std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[1]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
  } else {
    if (!std::regex_match(text, m, english)) return std::nullopt;
    const int clockHour = std::stoi(m[4]);
    if (clockHour < 1 || clockHour > 12) return std::nullopt;
    // Undoes the twelve-hour clock: 12 % 12 is 0, so 12 AM gives 0, 12 PM gives 12 and 11 PM gives
    // 23.
    const int hour = clockHour % 12 + (m[7] == "PM" ? 12 : 0);
    t = {std::stoi(m[3]), std::stoi(m[1]), std::stoi(m[2]), hour, std::stoi(m[5]), std::stoi(m[6])};
  }
  if (!IsValid(t)) return std::nullopt;
  return t;
}

std::optional<LocalDateTime> LocalDateTime::ParseInAnyCulture(const std::string& text, DateCulture culture) {
  if (auto time = Parse(text, culture)) return time;
  return Parse(text, culture == DateCulture::German ? DateCulture::English : DateCulture::German);
}
