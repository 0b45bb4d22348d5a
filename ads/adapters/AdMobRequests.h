// What the three AdMob adapters share: the masked form of an ad unit id for the log, the ad
// requests with their test devices, and the guard that keeps an error inside an SDK event
// handler from reaching the SDK's thread.
#pragma once

#include <functional>
#include <string>

#include "platform/adsdk/AdRequest.h"

namespace zolb::AdMediator {

// Every character but the last four replaced by '*'.
std::string MaskAdUnitId(const std::string& adUnitId);
// A banner request carries all six test devices, the other formats the last of them.
adsdk::AdRequest BannerRequest();
adsdk::AdRequest SingleTestDeviceRequest();
// Runs `handler`, writing an error it raises to the debug log as an exception.
void RunGuarded(const std::function<void()>& handler);

}  // namespace zolb::AdMediator
