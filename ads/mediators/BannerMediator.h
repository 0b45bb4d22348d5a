// The mediator of the banner placement. A load walks the adapters in stack order, asking the
// next one only when the previous one failed; a show keeps to the banner shown last.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "ads/RemoteSettings.h"
#include "ads/adapters/AdInterfaces.h"

namespace zolb::AdMediator {

class BannerMediator : public std::enable_shared_from_this<BannerMediator> {
 public:
  void Init(const MediationStack& config);
  void RequestAd();
  bool ShowBanner();
  void HideBanner();
  void DestroyBanner();

  std::shared_ptr<IBanner> currentShownBanner;

 private:
  // The position of the next adapter of one walk, shared by the walk's failure callbacks.
  using Cursor = std::shared_ptr<std::size_t>;
  void RequestNextAd(const Cursor& cursor);
  std::vector<std::shared_ptr<IBanner>> _banners;
};

}  // namespace zolb::AdMediator
