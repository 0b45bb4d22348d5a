// What the placement mediators need of an ad network, one interface per ad format. Adapters
// keep the callbacks handed over with a request and run them when the network reports the
// outcome, on whatever thread it reports it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/Action.h"

namespace zolb::AdMediator {

enum class BannerPosition : int32_t { TOP = 0, BOTTOM = 1 };

class IBanner {
 public:
  virtual ~IBanner() = default;
  virtual void Init(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void load(Action failedCallback) = 0;
  virtual bool Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class IInterstitial {
 public:
  using FailCallback = std::function<void(IInterstitial&)>;
  virtual ~IInterstitial() = default;
  virtual void Init(const std::string& adUnitId) = 0;
  virtual bool IsLoaded() = 0;
  virtual void RequestAd(FailCallback fail) = 0;
  virtual bool ShowIntestitial(Action callbackAdClosed) = 0;
  virtual void Destroy() = 0;
};

class IRewardedVideo {
 public:
  using FailCallback = std::function<void(IRewardedVideo&)>;
  virtual ~IRewardedVideo() = default;
  virtual void Init(const std::string& adUnitId) = 0;
  virtual bool IsLoaded() = 0;
  virtual void RequestAd(FailCallback fail) = 0;
  virtual bool ShowRewardedVideo(Action rewardCallback) = 0;
};

}  // namespace zolb::AdMediator
