/*
 * Measures the days from a tick count in the preferences, which is written only while none is
 * stored.
 */
#include "menus/notices/DelayedAction.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "core/Log.h"
#include "platform/engine/Preferences.h"

namespace {

std::optional<int64_t> ParseTicks(const std::string& text) {
  int64_t ticks = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, ticks);
  // Trailing characters fail too: "12x" stops at the x and yields nothing.
  if (error != std::errc() || stop != end) return std::nullopt;
  return ticks;
}

}  // namespace

std::string DelayedAction::FirstRunKey() const { return std::to_string(instanceNumber) + "firstRun"; }

void DelayedAction::Start() {
  const std::string key = FirstRunKey();
  const std::string stored = engine::PlayerPrefs::GetString(key);
  // The first start only records the time, so even with daysAfterFirstRun at 0 the action waits
  // for the next one.
  if (stored.empty()) {
    engine::PlayerPrefs::SetString(key, std::to_string(now().ticks()));
    return;
  }
  const auto firstRun = ParseTicks(stored);
  if (!firstRun) {
    // The unreadable text stays stored, so later starts end here as well.
    zolb::core::Log::Warning("DelayedAction: the first run under " + key + " is no tick count: " + stored);
    return;
  }
  if (static_cast<double>(LocalDateTime::WholeDaysBetween(*firstRun, now().ticks())) >= daysAfterFirstRun)
    action.Invoke();
}
