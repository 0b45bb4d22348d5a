// The two JSON formats read from the remote configuration: the ad-network settings under
// "AdMediator_settings" and one mediation stack per placement under "AdMediator_" + name.
// Keys match exactly; unknown keys are ignored and missing ones keep the defaults below.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Json.h"

namespace zolb::AdMediator {

struct AdMediatorSettings {
  std::string adMobAppId;
  // Fails with engine::JsonError on a text that is not such an object.
  static AdMediatorSettings fromJson(const std::string& text);
};
ENGINE_JSON_FIELDS(AdMediatorSettings, adMobAppId)

struct AdUnit {
  std::string provider;  // only "AdMob" is served
  std::string type;      // read, not used: the placement's kind decides the format
  std::string adUnitId;
};
ENGINE_JSON_FIELDS(AdUnit, provider, type, adUnitId)

struct MediationStack {
  float intervalSeconds = 0;
  std::vector<AdUnit> adUnits;  // priority order, first tried first
  // Fails with engine::JsonError on a text that is not such an object.
  static MediationStack fromJson(const std::string& text);
};
ENGINE_JSON_FIELDS(MediationStack, intervalSeconds, adUnits)

inline AdMediatorSettings AdMediatorSettings::fromJson(const std::string& text) {
  return engine::JsonUtility::FromJson<AdMediatorSettings>(text);
}

inline MediationStack MediationStack::fromJson(const std::string& text) {
  return engine::JsonUtility::FromJson<MediationStack>(text);
}

}  // namespace zolb::AdMediator
