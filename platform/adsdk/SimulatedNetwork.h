// The simulated ad network behind the ad objects: how each ad unit answers a load (fill or
// failure, after what latency, through which mediation adapter), how long a rewarded video
// runs, and the SDK-wide facts (initialization, the partner network's consent flag).
// Ad units without a script of their own fill after the default script's latency, so the
// game has ads offline.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace adsdk {

struct AdUnitScript {
  bool fills = true;
  int latencyMs = 400;
  std::string failureMessage = "No fill";
  std::string mediationAdapter = "com.google.ads.mediation.simulated.SimulatedAdapter";
  // The network's name as the player reads it in the ad's footer.
  std::string networkName = "Simulated Ad Network";
  // Seconds of game time a rewarded video plays before its reward is earned.
  float videoSeconds = 5;
};

class SimulatedNetwork {
 public:
  static void SetScript(const std::string& adUnitId, AdUnitScript script);
  static void SetDefaultScript(AdUnitScript script);
  static AdUnitScript ScriptFor(const std::string& adUnitId);
  // Forgets every script and the SDK-wide facts; for programs that start the network anew.
  static void Reset();

  // Counts a load of the ad unit and, after its script's latency, hands the script to
  // `outcome` on the event thread.
  static void Load(const std::string& adUnitId, std::function<void(const AdUnitScript&)> outcome);
  // How many loads were asked of the ad unit so far.
  static int LoadCount(const std::string& adUnitId);

  // Blocks until every scripted outcome that is due has been raised and handled.
  static void WaitIdle();

 private:
  static std::mutex mutex_;
  static std::map<std::string, AdUnitScript> scripts_;
  static std::map<std::string, int> loads_;
  static AdUnitScript default_;
};

// SDK-wide operations of the mobile ads SDK.
class MobileAds {
 public:
  static void Initialize(const std::string& appId);
  static bool IsInitialized();
  static std::string AppId();

 private:
  friend class SimulatedNetwork;
  static std::mutex mutex_;
  static bool initialized_;
  static std::string appId_;
};

// The SDK's mediation adapter for the partner network, through which its consent flag is set.
class PartnerNetworkAdapter {
 public:
  static void SetConsent(bool consent);
  static bool HasConsent();

 private:
  friend class SimulatedNetwork;
  static std::mutex mutex_;
  static bool consent_;
};

}  // namespace adsdk
