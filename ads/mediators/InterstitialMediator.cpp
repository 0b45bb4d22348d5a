/*
 * Paces loads and shows by one interval but separate timestamps. A request stamps the load clock
 * as it goes out, so failed loads wait too. A show stamps its clock only once an adapter accepts
 * it, so a refused one can be retried at once.
 */
#include "ads/mediators/InterstitialMediator.h"

#include "ads/adapters/AdMobInterstitial.h"
#include "ads/mediators/AdapterStack.h"
#include "core/Log.h"
#include "platform/engine/World.h"

namespace zolb::AdMediator {

using zolb::core::Log;

void InterstitialMediator::Init(const MediationStack& config, const std::string& placementName) {
  name = placementName;
  // With an interval of 30 and Init at 100, a request at 120 is skipped and one at 130 goes out.
  lastLoadedTime = lastShownTime = engine::Time::time();
  interval = config.intervalSeconds;
  _interstitials = BuildAdapters<AdMobInterstitial, IInterstitial>(
      config, [](AdMobInterstitial& adapter, const std::string& adUnitId) { adapter.Init(adUnitId); });
}

void InterstitialMediator::RequestAd() {
  const double now = engine::Time::time();
  if (now - lastLoadedTime < interval) {
    Log::Info(name + ": Skip loading interstitial because of short interval");
    return;
  }
  Log::Info(name + ": loading insteristial(s)");
  lastLoadedTime = now;
  for (const auto& adapter : _interstitials) adapter->RequestAd([](IInterstitial&) {});
}

bool InterstitialMediator::ShowInterstitial(bool force, Action callbackAdClosed) {
  const double now = engine::Time::time();
  // A forced show skips this wait but still restarts it for the next unforced one.
  if (!force && now - lastShownTime < interval) {
    Log::Info(name + ": Skip show interstitial because of short interval");
    return false;
  }
  for (const auto& adapter : _interstitials) {
    if (adapter->ShowIntestitial(callbackAdClosed)) {
      Log::Info(name + ": show interstitial");
      lastShownTime = now;
      return true;
    }
  }
  return false;
}

// Holds back unforced shows for a full interval from now.
void InterstitialMediator::ResetShowTime() { lastShownTime = engine::Time::time(); }

void InterstitialMediator::Destroy() {
  for (const auto& adapter : _interstitials) adapter->Destroy();
}

}  // namespace zolb::AdMediator
