/*
 * Masks ad unit ids for the log and builds the adapters' ad requests from one fixed list of test
 * devices.
 */
#include "ads/adapters/AdMobRequests.h"

#include <array>

#include "core/StringExtensions.h"

namespace zolb::AdMediator {
namespace {

// The devices on which the network serves test ads only (the team's development phones).
constexpr std::array<const char*, 6> kTestDevices = {
    "3F1C5A6E9B2D4C7A8E0F1B2C3D4E5F60", "9A8B7C6D5E4F3A2B1C0D9E8F7A6B5C4D",
    "0F1E2D3C4B5A69788796A5B4C3D2E1F0", "5C4B3A29180F7E6D5C4B3A2918070605",
    "A1B2C3D4E5F60718293A4B5C6D7E8F90", "7E57DE51CE0000000000000000000001"};

}  // namespace

std::string MaskAdUnitId(const std::string& adUnitId) {
  // No leading and four trailing characters stay readable: abcdefgh becomes ****efgh.
  return zolb::core::StringExtensions::Obfuscate(adUnitId, 0, 4);
}

adsdk::AdRequest BannerRequest() {
  adsdk::AdRequest::Builder builder;
  for (const char* device : kTestDevices) builder.AddTestDevice(device);
  return builder.Build();
}

adsdk::AdRequest SingleTestDeviceRequest() {
  // Takes the list's last entry, so the order matters: a device appended there would replace it in
  // these requests.
  return adsdk::AdRequest::Builder().AddTestDevice(kTestDevices.back()).Build();
}

}  // namespace zolb::AdMediator
