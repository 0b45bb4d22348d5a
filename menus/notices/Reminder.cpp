/*
 * Start asks ShouldShow and then calls Show, which stores the current time and so begins a new
 * period. Show can also be called directly, without the test.
 */
#include "menus/notices/Reminder.h"

#include "core/Log.h"
#include "core/StringExtensions.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"

void Reminder::Start() {
  if (showAtStart && ShouldShow()) Show();
}

bool Reminder::ShouldShow() {
  const std::string stored = engine::PlayerPrefs::GetString(LAST_SHOW_TIME_KEY);
  if (zolb::core::StringExtensions::IsNullOrEmpty(stored)) return true;
  const auto lastShown = LocalDateTime::ParseInAnyCulture(stored, LocalDateTime::DeviceCulture());
  if (!lastShown) {
    zolb::core::Log::Exception("Reminder: the last show time is no date and time: " + stored);
    return false;
  }
  // Strictly more: with a period of 1, a showing on Monday at 10:00 is due again from Wednesday at
  // 10:00.
  return LocalDateTime::WholeDaysBetween(lastShown->ticks(), now().ticks()) > reminderPeriodDays;
}

void Reminder::Show() {
  // The time is stored even when there is no object to enable.
  engine::PlayerPrefs::SetString(LAST_SHOW_TIME_KEY, now().Format(LocalDateTime::DeviceCulture()));
  if (objectToEnable) objectToEnable->SetActive(true);
}
