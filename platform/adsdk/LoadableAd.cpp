/*
 * Turns the script the network hands back for a load into a loaded or a failed event, keeping the
 * adapter and network names of a load that filled.
 */
#include "platform/adsdk/LoadableAd.h"

#include "platform/adsdk/SimulatedNetwork.h"

namespace adsdk {

void LoadableAd::LoadAd(const AdRequest&) {
  if (destroyed_.load()) return;
  loaded_.store(false);
  SimulatedNetwork::Load(adUnitId_, [self = shared_from_this()](const AdUnitScript& script) {
    // Checked again because the ad may have been destroyed during the latency.
    if (self->destroyed_.load()) return;
    if (!script.fills) {
      self->OnAdFailedToLoad.Raise(script.failureMessage);
      return;
    }
    {
      std::lock_guard lock(self->mutex_);
      self->mediationAdapter_ = script.mediationAdapter;
      self->networkName_ = script.networkName;
    }
    // Set after the names, so whoever sees the ad loaded also finds them filled in. The mutex is
    // already released, so a handler can ask for the adapter name without deadlock.
    self->loaded_.store(true);
    self->OnAdLoaded.Raise();
  });
}

std::string LoadableAd::MediationAdapterClassName() const {
  std::lock_guard lock(mutex_);
  return mediationAdapter_;
}

std::string LoadableAd::NetworkName() const {
  std::lock_guard lock(mutex_);
  return networkName_;
}

}  // namespace adsdk
