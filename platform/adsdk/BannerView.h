// A banner view of the simulated network for one ad unit, placed at the top or the bottom of
// the screen. It keeps whether it is visible; its events come on the network's event thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/adsdk/LoadableAd.h"

namespace adsdk {

struct AdSize {
  int width, height;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

class BannerView : public LoadableAd {
 public:
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

  void Show() { visible_.store(true); }
  void Hide() { visible_.store(false); }
  void Destroy() override {
    LoadableAd::Destroy();
    visible_.store(false);
  }
  bool IsVisible() const { return visible_.load(); }
  AdPosition position() const { return position_; }
  AdSize size() const { return size_; }

 private:
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : LoadableAd(std::move(adUnitId)), size_(size), position_(position) {}

  const AdSize size_;
  const AdPosition position_;
  std::atomic<bool> visible_{true};
};

}  // namespace adsdk
