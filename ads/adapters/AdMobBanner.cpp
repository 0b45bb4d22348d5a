/*
 * Drives one SDK banner view: Init creates it and subscribes to its events, load requests an ad,
 * and Show succeeds only after the loaded event has set the flag. Destroy drops the view, and the
 * next load builds a new one from the stored unit id and position.
 */
#include "ads/adapters/AdMobBanner.h"

#include <utility>

#include "ads/ErrorGuard.h"
#include "ads/adapters/AdMobRequests.h"
#include "core/Log.h"

namespace zolb::AdMediator {

using zolb::core::Log;

std::string AdMobBanner::ObfuscatedAdUnit() const { return MaskAdUnitId(adUnitId); }

void AdMobBanner::Init(const std::string& unitId, BannerPosition bannerPosition) {
  adUnitId = unitId;
  position = bannerPosition;
  adMobBannerView = adsdk::BannerView::Create(
      adUnitId, adsdk::AdSize::Banner(),
      position == BannerPosition::TOP ? adsdk::AdPosition::Top : adsdk::AdPosition::Bottom);
  // Weak, because the adapter owns the view and the view its handlers; a strong pointer would
  // close a cycle. The adapter must already be held by a shared_ptr, or this pointer is empty and
  // the events are ignored.
  std::weak_ptr<AdMobBanner> self = weak_from_this();
  adMobBannerView->OnAdFailedToLoad.Subscribe([self](const std::string& message) {
    if (auto banner = self.lock()) RunGuarded([&] { banner->OnFailed(message); });
  });
  // The loaded handler names the view that raised the event: the adapter's own field belongs
  // to the main thread.
  std::weak_ptr<adsdk::BannerView> weakView = adMobBannerView;
  adMobBannerView->OnAdLoaded.Subscribe([self, weakView] {
    auto banner = self.lock();
    auto view = weakView.lock();
    if (banner && view) RunGuarded([&] { banner->OnLoaded(*view); });
  });
  adMobBannerView->Hide();
}

void AdMobBanner::load(Action failedCallback) {
  Log::Info("Request AdMob banner: " + ObfuscatedAdUnit());
  if (!adMobBannerView) Init(adUnitId, position);
  // The flag and the callback are set before LoadAd, since the SDK's thread may report the outcome
  // at once and a later reset would wipe it.
  loaded = false;
  failCallback.Set(std::move(failedCallback));
  adMobBannerView->LoadAd(BannerRequest());
}

bool AdMobBanner::Show() {
  // Both tests count: Destroy leaves the flag as it was, so afterwards only the missing view makes
  // this answer false.
  if (!loaded || !adMobBannerView) return false;
  Log::Info("Show AdMob banner: " + ObfuscatedAdUnit());
  adMobBannerView->Show();
  return true;
}

void AdMobBanner::Hide() {
  if (adMobBannerView) adMobBannerView->Hide();
}

void AdMobBanner::Destroy() {
  Log::Info("Destroy AdMob banner: " + ObfuscatedAdUnit());
  if (adMobBannerView) adMobBannerView->Destroy();
  adMobBannerView = nullptr;
}

void AdMobBanner::OnLoaded(const adsdk::BannerView& view) {
  // A destroyed view raises no events, so the view is still the adapter's one here.
  Log::Info("AdMob banner loaded: " + ObfuscatedAdUnit() + " Mediation class: " + view.MediationAdapterClassName());
  loaded = true;
}

void AdMobBanner::OnFailed(const std::string& message) {
  Log::Warning("Failed to load AdMob banner " + ObfuscatedAdUnit() + ": " + message);
  loaded = false;
  if (auto callback = failCallback.Take()) callback();
}

}  // namespace zolb::AdMediator
