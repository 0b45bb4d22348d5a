#include "ads/mediators/RewardedMediator.h"

#include "ads/adapters/AdMobRewarded.h"
#include "ads/mediators/AdapterStack.h"
#include "helpers/threading/Dispatcher.h"

namespace zolb::AdMediator {

void RewardedMediator::Init(const MediationStack& config) {
  _rewards = BuildAdapters<AdMobRewarded, IRewardedVideo>(
      config, [](AdMobRewarded& adapter, const std::string& adUnitId) { adapter.Init(adUnitId); });
}

void RewardedMediator::RequestAd() { RequestNextAd(std::make_shared<std::size_t>(0)); }

void RewardedMediator::RequestNextAd(const Cursor& cursor) {
  if (*cursor >= _rewards.size()) return;
  const auto& adapter = _rewards[(*cursor)++];
  std::weak_ptr<RewardedMediator> self = weak_from_this();
  adapter->RequestAd([self, cursor](IRewardedVideo&) {
    // The rewarded adapters share one video object, so a failure event reaches all of them
    // in turn. Asking the next adapter at once, inside that event, would let its own handler
    // take this failure for its new request and skip it. The next request waits for the main
    // thread instead, after the event has been handled.
    Dispatcher::RunOnMainThread([self, cursor] {
      if (auto mediator = self.lock()) mediator->RequestNextAd(cursor);
    });
  });
}

bool RewardedMediator::IsLoaded() {
  for (const auto& adapter : _rewards)
    if (adapter->IsLoaded()) return true;
  return false;
}

bool RewardedMediator::ShowRewardedVideo(Action callbackReward) {
  for (const auto& adapter : _rewards)
    if (adapter->ShowRewardedVideo(callbackReward)) return true;
  return false;
}

}  // namespace zolb::AdMediator
