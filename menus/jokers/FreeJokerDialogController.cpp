#include "menus/jokers/FreeJokerDialogController.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <tuple>

#include "core/Log.h"
#include "menus/DialogController.h"
#include "menus/I18nText.h"
#include "menus/jokers/BonusManager.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/remoteconfig/RemoteConfig.h"

namespace rummy {

std::function<LocalDateTime()> FreeJokerDialogController::clock = LocalDateTime::Now;

LocalDateTime FreeJokerDialogController::LastStartTime() {
  const std::string text = engine::PlayerPrefs::GetString(LAST_START_TIME_KEY);
  return LocalDateTime::ParseInAnyCulture(text, LocalDateTime::DeviceCulture()).value_or(LocalDateTime{});
}

void FreeJokerDialogController::SetLastStartTime(const LocalDateTime& time) {
  engine::PlayerPrefs::SetString(LAST_START_TIME_KEY, time.Format(LocalDateTime::DeviceCulture()));
}

bool FreeJokerDialogController::FreeJokersAllowed() {
  const LocalDateTime last = LastStartTime(), today = clock();
  return std::tie(last.year, last.month, last.day) != std::tie(today.year, today.month, today.day);
}

DialogController& FreeJokerDialogController::Dialog() const { return *object().GetComponent<DialogController>(); }

void FreeJokerDialogController::Start() { StartCoroutine(OfferFreeJokers()); }

int64_t FreeJokerDialogController::RemoteFreeJokers() {
  const std::string text = remoteconfig::RemoteConfig::Instance().GetString(FREE_JOKERS_REMOTE_KEY);
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  int64_t value = 0;
  if (first != std::string::npos) {
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(text.data() + first, end, value);
    if (error == std::errc() && stop == end) return value;
  }
  zolb::core::Log::Warning(std::string("Remote value ") + FREE_JOKERS_REMOTE_KEY + " is not a 64-bit number: \"" +
                           text + "\"");
  return DEFAULT_FREE_JOKERS;
}

engine::Routine FreeJokerDialogController::OfferFreeJokers() {
  co_await engine::WaitForSeconds(OFFER_DELAY_SECONDS);
  const int64_t offered = RemoteFreeJokers();
  if (offered < 1) co_return;
  // A count past the int range is held at its top, so that it never wraps to a negative grant.
  _freeJokers = static_cast<int>(std::min<int64_t>(offered, std::numeric_limits<int>::max()));
  if (FreeJokersAllowed()) Dialog().Show();
  getJokersButtonText->text = I18nText::GetI18nString("get_free_jokers", std::to_string(_freeJokers));
}

void FreeJokerDialogController::TakeJokers() {
  // Already closing with the jokers taken: a new shrink would end the one the grant waits for.
  if (_grantPending) return;
  auto closing = Dialog().HideImpl();
  // Before the offer has been read there is nothing to take, and the day's offer stays open.
  if (_freeJokers < 1 || !FreeJokersAllowed()) return;
  SetLastStartTime(clock());
  _grantPending = true;
  StartCoroutine(GrantWhenClosed(std::move(closing)));
}

engine::Routine FreeJokerDialogController::GrantWhenClosed(std::shared_ptr<engine::Tween> closing) {
  co_await engine::WaitForCompletion(std::move(closing));
  Grant();
}

void FreeJokerDialogController::Grant() {
  _grantPending = false;
  if (bonusManager)
    bonusManager->BonusPurchased(_freeJokers);
  else
    BonusManager::AddToReserve(_freeJokers);
}

void FreeJokerDialogController::OnDisable() {
  // The dialog went away (a scene change) before it had closed: the jokers taken are kept in
  // the stored reserve, as the table's manager may have gone too.
  if (!_grantPending) return;
  _grantPending = false;
  BonusManager::AddToReserve(_freeJokers);
}

}  // namespace rummy
