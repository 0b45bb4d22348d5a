// A banner view of the simulated network for one ad unit, placed at the top or the bottom of
// the screen: a strip over the game while it is shown. Its events come on the network's event
// thread; showing, hiding and destroying belong to the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/adsdk/LoadableAd.h"

namespace engine {
class SceneObject;
}

namespace adsdk {

struct AdSize {
  int width, height;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

class BannerView : public LoadableAd {
 public:
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

  void Show();
  void Hide();
  void Destroy() override;
  bool IsVisible() const { return visible_.load(); }
  AdPosition position() const { return position_; }
  AdSize size() const { return size_; }

 private:
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : LoadableAd(std::move(adUnitId)), size_(size), position_(position) {}

  const AdSize size_;
  const AdPosition position_;
  void ShowStrip(bool shown);

  std::atomic<bool> visible_{true};
  std::weak_ptr<engine::SceneObject> strip_;  // the banner on screen, made at the first show
};

}  // namespace adsdk
