/*
 * Opens a loaded interstitial over the game and, once the overlay closes, raises the closed event
 * from the event thread.
 */
#include "platform/adsdk/InterstitialAd.h"

#include <utility>

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/EventThread.h"

namespace adsdk {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::Show() {
  if (!TakeLoaded()) return;  // an ad is shown once
  AdOverlay::Options options;
  options.kind = AdOverlay::Kind::Interstitial;
  options.networkName = NetworkName();
  // The captured pointer keeps the ad alive until its closed event has been raised, even if the
  // game has let go of it.
  options.onClosed = [self = shared_from_this()] {
    EventThread::Shared().Post([self] { static_cast<InterstitialAd&>(*self).OnAdClosed.Raise(); });
  };
  AdOverlay::Open(std::move(options));
}

}  // namespace adsdk
