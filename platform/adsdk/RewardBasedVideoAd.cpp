/*
 * Keeps one rewarded video for the whole program. A load that fills stores the video's details and
 * sets loaded_; Show clears that flag, copies the details into the overlay's options and opens it.
 * The overlay's callbacks do not raise events themselves but post them to the event thread.
 */
#include "platform/adsdk/RewardBasedVideoAd.h"

#include <utility>

#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/EventThread.h"
#include "platform/adsdk/SimulatedNetwork.h"

namespace adsdk {

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
  static RewardBasedVideoAd video;
  return video;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  SimulatedNetwork::Load(adUnitId, [this](const AdUnitScript& script) {
    if (!script.fills) {
      OnAdFailedToLoad.Raise(script.failureMessage);
      return;
    }
    // While a video is waiting, a later fill leaves its names and length alone, yet OnAdLoaded is
    // still raised for it.
    if (!loaded_.load()) {
      std::lock_guard lock(mutex_);
      mediationAdapter_ = script.mediationAdapter;
      networkName_ = script.networkName;
      videoSeconds_ = script.videoSeconds;
    }
    loaded_.store(true);
    OnAdLoaded.Raise();
  });
}

void RewardBasedVideoAd::Show() {
  // Tests and clears in one step, so one fill cannot be shown twice.
  if (!loaded_.exchange(false)) return;
  AdOverlay::Options options;
  options.kind = AdOverlay::Kind::RewardedVideo;
  {
    std::lock_guard lock(mutex_);
    options.networkName = networkName_;
    options.videoSeconds = videoSeconds_;
  }
  options.onRewardEarned = [this] {
    // Both events are raised in one piece of work, so no other posted work runs between them.
    EventThread::Shared().Post([this] {
      OnAdRewarded.Raise();
      OnAdCompleted.Raise();
    });
  };
  options.onClosed = [this] { EventThread::Shared().Post([this] { OnAdClosed.Raise(); }); };
  AdOverlay::Open(std::move(options));
}

std::string RewardBasedVideoAd::MediationAdapterClassName() const {
  std::lock_guard lock(mutex_);
  return mediationAdapter_;
}

void RewardBasedVideoAd::Reset() {
  // Outcomes still queued would otherwise set loaded_ or reach handlers after the clearing below.
  // This blocks, so Reset must not run on the event thread.
  EventThread::Shared().WaitIdle();
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdRewarded.Clear();
  OnAdCompleted.Clear();
  OnAdClosed.Clear();
  loaded_.store(false);
}

}  // namespace adsdk
