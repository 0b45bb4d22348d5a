// The mediator of one interstitial placement. Every adapter loads its own ad side by side; a
// show takes the first adapter in stack order that holds a loaded ad. Loads and non-forced
// shows are paced: each waits the stack's interval after the last accepted one, and both
// clocks start when the mediator is initialized.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/RemoteSettings.h"
#include "ads/adapters/AdInterfaces.h"

namespace zolb::AdMediator {

class InterstitialMediator {
 public:
  void Init(const MediationStack& config, const std::string& name);
  void RequestAd();
  bool ShowInterstitial(bool force, Action callbackAdClosed);
  void ResetShowTime();
  void Destroy();

  // Frame clock seconds.
  double lastLoadedTime = 0;
  double interval = 0;
  double lastShownTime = 0;
  std::string name;

 private:
  std::vector<std::shared_ptr<IInterstitial>> _interstitials;
};

}  // namespace zolb::AdMediator
