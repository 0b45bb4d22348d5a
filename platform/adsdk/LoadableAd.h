// What a banner view and an interstitial ad object share: one ad unit, a load that the
// network answers after the unit's scripted latency with loaded or failed-to-load, and the
// name of the mediation adapter that filled it. A destroyed object raises no more events and
// never reports loaded.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adsdk/AdEvent.h"
#include "platform/adsdk/AdRequest.h"

namespace adsdk {

class LoadableAd : public std::enable_shared_from_this<LoadableAd> {
 public:
  virtual ~LoadableAd() = default;

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;  // the network's message

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_.load() && !destroyed_.load(); }
  virtual void Destroy() { destroyed_.store(true); }
  std::string MediationAdapterClassName() const;
  const std::string& adUnitId() const { return adUnitId_; }

 protected:
  explicit LoadableAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  // Clears the loaded state of an ad that is used up (an interstitial once shown).
  bool TakeLoaded() { return IsLoaded() && loaded_.exchange(false); }
  // The name of the network that served the loaded ad, for its footer.
  std::string NetworkName() const;

 private:
  const std::string adUnitId_;
  std::atomic<bool> loaded_{false}, destroyed_{false};
  mutable std::mutex mutex_;
  std::string mediationAdapter_;
  std::string networkName_;
};

}  // namespace adsdk
