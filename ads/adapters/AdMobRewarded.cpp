/*
 * Serves rewarded videos through the SDK's single shared video object, so an adapter holds
 * callbacks but no ad of its own. Init subscribes to the events, RequestAd loads for this unit,
 * and ShowRewardedVideo stores the callback that a reward event later takes. An adapter also hears
 * events of a video that another one requested; its slots decide whether there is a callback to
 * run.
 */
#include "ads/adapters/AdMobRewarded.h"

#include <functional>
#include <utility>

#include "ads/ErrorGuard.h"
#include "ads/adapters/AdMobRequests.h"
#include "core/Log.h"
#include "platform/adsdk/RewardBasedVideoAd.h"

namespace zolb::AdMediator {

using zolb::core::Log;

namespace {

adsdk::RewardBasedVideoAd& Video() { return adsdk::RewardBasedVideoAd::Instance(); }

}  // namespace

std::string AdMobRewarded::ObfuscatedAdUnit() const { return MaskAdUnitId(adUnitId); }

void AdMobRewarded::Init(const std::string& unitId) {
  adUnitId = unitId;
  // The shared video object outlives every adapter, so its handlers hold the adapter weakly.
  std::weak_ptr<AdMobRewarded> self = weak_from_this();
  // Makes a handler that does nothing once the adapter is gone and otherwise keeps it alive,
  // through the locked pointer, while the guarded body runs.
  auto on = [self](std::function<void(AdMobRewarded&)> handler) {
    return [self, handler] {
      if (auto adapter = self.lock()) RunGuarded([&] { handler(*adapter); });
    };
  };
  Video().OnAdLoaded.Subscribe(on([](AdMobRewarded& a) { a.OnLoaded(); }));
  Video().OnAdFailedToLoad.Subscribe([self](const std::string& message) {
    if (auto adapter = self.lock()) RunGuarded([&] { adapter->OnFailed(message); });
  });
  // The rewarded and the completed event both pass the reward, so either one is enough; a callback
  // made by RewardOnce is still posted only once.
  Video().OnAdRewarded.Subscribe(on([](AdMobRewarded& a) { a.PassReward("AdMob ad rewarded: "); }));
  Video().OnAdCompleted.Subscribe(on([](AdMobRewarded& a) { a.PassReward("AdMob ad completed: "); }));
  Video().OnAdClosed.Subscribe(on([](AdMobRewarded& a) { a.OnClosed(); }));
}

// Tells whether the shared object holds a video, not whether it was loaded for this ad unit.
bool AdMobRewarded::IsLoaded() { return Video().IsLoaded(); }

void AdMobRewarded::RequestAd(FailCallback failCallback) {
  if (Video().IsLoaded()) {
    Log::Info("AdMob rewarded video already loaded. Skip request: " + ObfuscatedAdUnit());
    return;
  }
  Log::Info("AdMob request rewarded video: " + ObfuscatedAdUnit());
  // Stored before LoadAd, so that a failure reported at once finds it.
  fail.Set(std::move(failCallback));
  Video().LoadAd(SingleTestDeviceRequest(), adUnitId);
}

bool AdMobRewarded::ShowRewardedVideo(Action rewardCallback) {
  if (!Video().IsLoaded()) {
    Log::Info("AdMob rewarded video not loaded: " + ObfuscatedAdUnit());
    return false;
  }
  Log::Info("AdMob show rewarded video: " + ObfuscatedAdUnit());
  // Stored before Show, so that the reward events find it.
  callbackReward.Set(std::move(rewardCallback));
  Video().Show();
  return true;
}

void AdMobRewarded::OnLoaded() {
  Log::Info("AdMob rewarded video loaded: " + ObfuscatedAdUnit() + ". Mediation class: " +
            Video().MediationAdapterClassName());
}

void AdMobRewarded::OnFailed(const std::string& message) {
  Log::Info("AdMob failed to load rewarded video: " + ObfuscatedAdUnit() + " " + message);
  if (auto callback = fail.Take()) callback(*this);
}

void AdMobRewarded::PassReward(const char* event) {
  Log::Info(event + ObfuscatedAdUnit());
  if (auto callback = callbackReward.Take()) callback();
}

// Closing earns nothing: a video closed early leaves its reward callback unrun in the slot.
void AdMobRewarded::OnClosed() { Log::Info("AdMob ad closed: " + ObfuscatedAdUnit()); }

}  // namespace zolb::AdMediator
