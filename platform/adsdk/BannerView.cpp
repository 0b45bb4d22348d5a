#include "platform/adsdk/BannerView.h"

#include <utility>

namespace adsdk {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
  return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

}  // namespace adsdk
