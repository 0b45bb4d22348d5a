/*
 * Loads and shows interstitials of one ad unit. RequestAd creates an ad object, subscribes its
 * handlers and loads it; ShowIntestitial empties the field and shows the object, which leaves the
 * adapter free for the next request. The failed and closed handlers destroy the object that raised
 * the event, whatever the field holds by then.
 */
#include "ads/adapters/AdMobInterstitial.h"

#include <utility>

#include "ads/ErrorGuard.h"
#include "ads/adapters/AdMobRequests.h"
#include "core/Log.h"

namespace zolb::AdMediator {

using zolb::core::Log;

std::string AdMobInterstitial::ObfuscatedAdUnit() const { return MaskAdUnitId(adUnitId); }

void AdMobInterstitial::Init(const std::string& unitId) {
  adUnitId = unitId;
  Log::Info("Init AdMob interstitial " + ObfuscatedAdUnit());
  // An ad left from an earlier Init was created for the former unit id.
  if (interstitial) Destroy();
}

bool AdMobInterstitial::IsLoaded() { return interstitial && interstitial->IsLoaded(); }

void AdMobInterstitial::RequestAd(FailCallback fail) {
  if (IsLoaded()) {
    Log::Info("AdMob interstitial already loaded: " + ObfuscatedAdUnit());
    // The fail callback is dropped here, as no load is started that could fail.
    return;
  }
  auto ad = adsdk::InterstitialAd::Create(adUnitId);
  // The handlers hold the adapter and their ad object weakly: the ad object owns them.
  std::weak_ptr<AdMobInterstitial> self = weak_from_this();
  std::weak_ptr<adsdk::InterstitialAd> weakAd = ad;
  // One slot per request, shared with its handler: a late failure of an earlier ad object takes
  // its own callback, not that of a newer request.
  auto requestFail = std::make_shared<CallbackSlot<FailCallback>>();
  requestFail->Set(std::move(fail));
  ad->OnAdLoaded.Subscribe([self, weakAd] {
    auto adapter = self.lock();
    auto object = weakAd.lock();
    if (adapter && object) RunGuarded([&] { adapter->OnLoaded(*object); });
  });
  ad->OnAdFailedToLoad.Subscribe([self, weakAd, requestFail](const std::string& message) {
    auto adapter = self.lock();
    auto object = weakAd.lock();
    if (adapter && object) RunGuarded([&] { adapter->OnFailed(*object, *requestFail, message); });
  });
  ad->OnAdClosed.Subscribe([self, weakAd] {
    auto adapter = self.lock();
    auto object = weakAd.lock();
    if (adapter && object) RunGuarded([&] { adapter->OnClosed(*object); });
  });
  interstitial = ad;
  Log::Info("AdMob loading interstitial: " + ObfuscatedAdUnit());
  // Comes last, so the handlers and the field are in place before an outcome can be reported.
  ad->LoadAd(SingleTestDeviceRequest());
}

bool AdMobInterstitial::ShowIntestitial(Action closed) {
  if (!IsLoaded()) {
    Log::Info("AdMob interstitial not loaded: " + ObfuscatedAdUnit());
    return false;
  }
  Log::Info("AdMob show interstitial: " + ObfuscatedAdUnit());
  // Set before Show, because the closed event comes on another thread and must find it.
  callbackAdClosed.Set(std::move(closed));
  // With the field empty, IsLoaded answers false and a new ad can be requested while this one is
  // on screen; the local pointer keeps the object alive for the Show call.
  auto shown = std::move(interstitial);
  interstitial = nullptr;  // an ad object is shown once
  shown->Show();
  return true;
}

void AdMobInterstitial::Destroy() {
  if (interstitial) {
    Log::Info("Destroy AdMob interstitial " + ObfuscatedAdUnit());
    interstitial->Destroy();
  }
  interstitial = nullptr;
}

void AdMobInterstitial::OnLoaded(adsdk::InterstitialAd& ad) {
  Log::Info("AdMob interstitial loaded: " + ObfuscatedAdUnit() + ". Mediation class: " + ad.MediationAdapterClassName());
}

void AdMobInterstitial::OnFailed(adsdk::InterstitialAd& ad, CallbackSlot<FailCallback>& fail,
                                 const std::string& message) {
  Log::Info("AdMob failed to load interstitial: " + ObfuscatedAdUnit() + " " + message);
  auto callback = fail.Take();
  // Destroyed before the callback runs, so that a new request it makes finds nothing loaded.
  ad.Destroy();
  if (callback) callback(*this);
}

void AdMobInterstitial::OnClosed(adsdk::InterstitialAd& ad) {
  Log::Info("AdMob ad closed: " + ObfuscatedAdUnit());
  auto callback = callbackAdClosed.Take();
  // Acts on the object passed in, since the field may already hold the next ad.
  ad.Destroy();
  if (callback) callback();
}

}  // namespace zolb::AdMediator
