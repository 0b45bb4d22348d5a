/*
 * Starts banner loads and steers one remembered banner through show, hide and destroy. Each
 * RequestAd begins a walk with its own cursor, so overlapping walks keep separate positions.
 * Hiding keeps the remembered banner, while destroying forgets it, so the next show searches the
 * list again.
 */
#include "ads/mediators/BannerMediator.h"

#include "ads/adapters/AdMobBanner.h"
#include "ads/mediators/AdapterStack.h"
#include "core/Log.h"

namespace zolb::AdMediator {

using zolb::core::Log;

void BannerMediator::Init(const MediationStack& config) {
  _banners = BuildAdapters<AdMobBanner, IBanner>(config, [](AdMobBanner& adapter, const std::string& adUnitId) {
    adapter.Init(adUnitId, BannerPosition::TOP);
  });
}

void BannerMediator::RequestAd() { RequestNextAd(std::make_shared<std::size_t>(0)); }

void BannerMediator::RequestNextAd(const Cursor& cursor) {
  Log::Info("Request banners");
  if (*cursor >= _banners.size()) return;
  // The cursor moves on before the load, so a failure callback finds the next index even when it
  // runs inside the call.
  const auto& adapter = _banners[(*cursor)++];
  // Held weakly, so a failure that arrives after the mediator is gone ends the walk.
  std::weak_ptr<BannerMediator> self = weak_from_this();
  adapter->load([self, cursor] {
    if (auto mediator = self.lock()) mediator->RequestNextAd(cursor);
  });
}

bool BannerMediator::ShowBanner() {
  if (currentShownBanner) {
    currentShownBanner->Show();
    return true;
  }
  Log::Info("Show banner");
  for (const auto& banner : _banners) {
    if (banner->Show()) {
      currentShownBanner = banner;
      return true;
    }
  }
  Log::Info("Show banner failed: No banners loaded");
  return false;
}

void BannerMediator::HideBanner() {
  if (!currentShownBanner) return;
  Log::Info("Hide banner");
  currentShownBanner->Hide();
}

void BannerMediator::DestroyBanner() {
  Log::Info("Hide banner");
  for (const auto& banner : _banners) banner->Destroy();
  currentShownBanner = nullptr;
}

}  // namespace zolb::AdMediator
