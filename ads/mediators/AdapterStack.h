// Building a mediator's adapters from a mediation stack: one adapter per ad unit of the
// provider "AdMob", in stack order; units of other providers get none.
#pragma once

#include <memory>
#include <vector>

#include "ads/RemoteSettings.h"

namespace zolb::AdMediator {

inline constexpr const char* kAdMobProvider = "AdMob";

// `init(adapter, adUnitId)` initializes each new adapter before it joins the list.
template <class Adapter, class Interface, class Init>
std::vector<std::shared_ptr<Interface>> BuildAdapters(const MediationStack& stack, Init init) {
  std::vector<std::shared_ptr<Interface>> adapters;
  for (const AdUnit& unit : stack.adUnits) {
    if (unit.provider != kAdMobProvider) continue;
    auto adapter = std::make_shared<Adapter>();
    init(*adapter, unit.adUnitId);
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}

}  // namespace zolb::AdMediator
