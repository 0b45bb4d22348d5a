// The rewarded-video adapter for AdMob. All rewarded adapters share the SDK's one video
// object: each subscribes its own handlers to it, so every event reaches every adapter, and
// each acts only on the callbacks of its own latest request and show.
#pragma once

#include <memory>
#include <string>

#include "ads/adapters/AdInterfaces.h"
#include "ads/adapters/CallbackSlot.h"

namespace zolb::AdMediator {

class AdMobRewarded : public IRewardedVideo, public std::enable_shared_from_this<AdMobRewarded> {
 public:
  void Init(const std::string& adUnitId) override;
  bool IsLoaded() override;
  void RequestAd(FailCallback fail) override;
  bool ShowRewardedVideo(Action rewardCallback) override;
  std::string ObfuscatedAdUnit() const;

  std::string adUnitId;
  // Set on the main thread, taken by the handlers on the SDK's thread.
  CallbackSlot<FailCallback> fail;
  CallbackSlot<Action> callbackReward;

 private:
  void OnLoaded();
  void OnFailed(const std::string& message);
  // Rewarded and completed both pass the reward on; the first clears it for the second.
  void PassReward(const char* event);
  void OnClosed();
};

}  // namespace zolb::AdMediator
