// The banner adapter for AdMob: one banner view of one ad unit, hidden until shown.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "ads/adapters/AdInterfaces.h"
#include "ads/adapters/CallbackSlot.h"
#include "platform/adsdk/BannerView.h"

namespace zolb::AdMediator {

class AdMobBanner : public IBanner, public std::enable_shared_from_this<AdMobBanner> {
 public:
  void Init(const std::string& adUnitId, BannerPosition position) override;
  void load(Action failedCallback) override;
  bool Show() override;
  void Hide() override;
  void Destroy() override;
  std::string ObfuscatedAdUnit() const;

  std::shared_ptr<adsdk::BannerView> adMobBannerView;
  // Set on the main thread, taken by the failed handler on the SDK's thread.
  CallbackSlot<Action> failCallback;
  std::atomic<bool> loaded{false};  // written by the SDK's thread, read by the main thread
  std::string adUnitId;
  BannerPosition position = BannerPosition::TOP;

 private:
  void OnLoaded(const adsdk::BannerView& view);
  void OnFailed(const std::string& message);
};

}  // namespace zolb::AdMediator
