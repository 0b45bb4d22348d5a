// The interstitial adapter for AdMob. Each request makes a new SDK ad object whose handlers
// belong to that request; an ad object is shown once and let go of.
#pragma once

#include <memory>
#include <string>

#include "ads/adapters/AdInterfaces.h"
#include "ads/adapters/CallbackSlot.h"
#include "platform/adsdk/InterstitialAd.h"

namespace zolb::AdMediator {

class AdMobInterstitial : public IInterstitial, public std::enable_shared_from_this<AdMobInterstitial> {
 public:
  void Init(const std::string& adUnitId) override;
  bool IsLoaded() override;
  void RequestAd(FailCallback fail) override;
  bool ShowIntestitial(Action callbackAdClosed) override;
  void Destroy() override;
  std::string ObfuscatedAdUnit() const;

  std::shared_ptr<adsdk::InterstitialAd> interstitial;
  std::string adUnitId;
  // Set on the main thread, taken by the closed handler on the SDK's thread.
  CallbackSlot<Action> callbackAdClosed;

 private:
  void OnLoaded(adsdk::InterstitialAd& ad);
  void OnFailed(adsdk::InterstitialAd& ad, CallbackSlot<FailCallback>& fail, const std::string& message);
  void OnClosed(adsdk::InterstitialAd& ad);
};

}  // namespace zolb::AdMediator
