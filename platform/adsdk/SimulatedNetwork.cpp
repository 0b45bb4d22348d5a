/*
 * Answers ad loads from scripts kept per ad unit, with a default script for the rest. Load copies
 * the script, counts the request and posts the outcome to the event thread with the script's
 * latency as delay. The SDK-wide facts sit in classes of their own, each with its own mutex, and
 * Reset returns all of it to the starting state.
 */
#include "platform/adsdk/SimulatedNetwork.h"

#include <utility>

#include "platform/adsdk/EventThread.h"
#include "platform/adsdk/RewardBasedVideoAd.h"

namespace adsdk {

std::mutex SimulatedNetwork::mutex_;
std::map<std::string, AdUnitScript> SimulatedNetwork::scripts_;
std::map<std::string, int> SimulatedNetwork::loads_;
AdUnitScript SimulatedNetwork::default_;

void SimulatedNetwork::SetScript(const std::string& adUnitId, AdUnitScript script) {
  std::lock_guard lock(mutex_);
  scripts_[adUnitId] = std::move(script);
}

void SimulatedNetwork::SetDefaultScript(AdUnitScript script) {
  std::lock_guard lock(mutex_);
  default_ = std::move(script);
}

AdUnitScript SimulatedNetwork::ScriptFor(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  const auto it = scripts_.find(adUnitId);
  // Returns a copy made under the lock, so later script changes do not reach the caller.
  return it == scripts_.end() ? default_ : it->second;
}

// Each lock is released before the next is taken, and none is held for the last call. That call
// waits for the event thread, where a handler may need one of these mutexes to finish.
void SimulatedNetwork::Reset() {
  {
    std::lock_guard lock(mutex_);
    scripts_.clear();
    loads_.clear();
    default_ = AdUnitScript{};
  }
  {
    std::lock_guard lock(MobileAds::mutex_);
    MobileAds::initialized_ = false;
    MobileAds::appId_.clear();
  }
  {
    std::lock_guard lock(PartnerNetworkAdapter::mutex_);
    PartnerNetworkAdapter::consent_ = false;
  }
  RewardBasedVideoAd::Instance().Reset();
}

int SimulatedNetwork::LoadCount(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // Uses find rather than the index operator, so asking about an ad unit adds no entry.
  const auto it = loads_.find(adUnitId);
  return it == loads_.end() ? 0 : it->second;
}

void SimulatedNetwork::Load(const std::string& adUnitId, std::function<void(const AdUnitScript&)> outcome) {
  // The script is fixed when the load is asked for; a SetScript during the latency affects later
  // loads only. ScriptFor locks the same mutex, so it has to be called before the lock below.
  const AdUnitScript script = ScriptFor(adUnitId);
  {
    std::lock_guard lock(mutex_);
    // A new entry starts at 0, so the first load makes it 1. Loads that will fail count too.
    ++loads_[adUnitId];
  }
  EventThread::Shared().Post([script, outcome = std::move(outcome)] { outcome(script); },
                             std::chrono::milliseconds(script.latencyMs));
}

void SimulatedNetwork::WaitIdle() { EventThread::Shared().WaitIdle(); }

std::mutex MobileAds::mutex_;
bool MobileAds::initialized_ = false;
std::string MobileAds::appId_;

void MobileAds::Initialize(const std::string& appId) {
  std::lock_guard lock(mutex_);
  initialized_ = true;
  appId_ = appId;
}

bool MobileAds::IsInitialized() {
  std::lock_guard lock(mutex_);
  return initialized_;
}

std::string MobileAds::AppId() {
  std::lock_guard lock(mutex_);
  return appId_;
}

std::mutex PartnerNetworkAdapter::mutex_;
bool PartnerNetworkAdapter::consent_ = false;

void PartnerNetworkAdapter::SetConsent(bool consent) {
  std::lock_guard lock(mutex_);
  consent_ = consent;
}

bool PartnerNetworkAdapter::HasConsent() {
  std::lock_guard lock(mutex_);
  return consent_;
}

}  // namespace adsdk
