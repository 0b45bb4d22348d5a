// What the three AdMob adapters share: the masked form of an ad unit id for the log and the ad
// requests with their test devices.
#pragma once

#include <string>

#include "platform/adsdk/AdRequest.h"

namespace zolb::AdMediator {

// Every character but the last four replaced by '*'.
std::string MaskAdUnitId(const std::string& adUnitId);
// A banner request carries all six test devices, the other formats the last of them.
adsdk::AdRequest BannerRequest();
adsdk::AdRequest SingleTestDeviceRequest();

}  // namespace zolb::AdMediator
