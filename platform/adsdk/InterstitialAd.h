// An interstitial ad object of the simulated network: made for one ad unit, loaded once,
// shown once over the game. Its events come on the network's event thread.
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/LoadableAd.h"

namespace adsdk {

class InterstitialAd : public LoadableAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);

  AdEvent<> OnAdClosed;

  // Main thread. Opens the ad over the game; nothing happens when it is not loaded.
  void Show();

 private:
  using LoadableAd::LoadableAd;
};

}  // namespace adsdk
