// The one rewarded-video object of the simulated network, shared by the whole application.
// Loads are made for an ad unit; whichever load fills first makes the video loaded, and a
// load that ends while a video is loaded keeps it. Showing plays the video over the game;
// when its countdown has run out the object raises rewarded and then completed. All events
// come on the network's event thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "platform/adsdk/AdEvent.h"
#include "platform/adsdk/AdRequest.h"

namespace adsdk {

class RewardBasedVideoAd {
 public:
  static RewardBasedVideoAd& Instance();

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;  // the network's message
  AdEvent<> OnAdRewarded;
  AdEvent<> OnAdCompleted;
  AdEvent<> OnAdClosed;

  bool IsLoaded() const { return loaded_.load(); }
  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  // Main thread. Plays the loaded video; nothing happens when none is loaded.
  void Show();
  std::string MediationAdapterClassName() const;

 private:
  friend class SimulatedNetwork;
  RewardBasedVideoAd() = default;
  // Drops the handlers and the loaded video, for programs that start the network anew.
  void Reset();

  std::atomic<bool> loaded_{false};
  mutable std::mutex mutex_;
  std::string mediationAdapter_;
  std::string networkName_;
  float videoSeconds_ = 0;
};

}  // namespace adsdk
