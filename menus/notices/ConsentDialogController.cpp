/*
 * Decides at start whether to ask for consent and records the answer. Acceptance goes into the
 * stored preferences and lasts across runs, while a postponement sits in a static flag that ends
 * with the process. Both answers shrink the dialog through the scaler that must sit on the same
 * object. The details address is worked out once, when the controller is made.
 */
#include "menus/notices/ConsentDialogController.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "helpers/view/TransformScaler.h"
#include "platform/adsdk/SimulatedNetwork.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"

bool ConsentDialogController::postponedThisRun = false;

std::string ConsentDialogController::DefaultDetailsLink() {
  const char* configured = std::getenv("RUMMY_PRIVACY_URL");
  return configured != nullptr && *configured != '\0' ? configured : ShippedPrivacyPage();
}

std::string ConsentDialogController::ShippedPrivacyPage() {
  const std::string path = std::filesystem::absolute(std::filesystem::path(engine::Resources::AssetsDirectory()) / PRIVACY_PAGE)
                               .lexically_normal()
                               .string();
  // Every byte but the unreserved ones and the separators is percent-encoded.
  std::string url = "file://";
  // The unsigned type matters: std::isalnum is undefined for the negative values that bytes above
  // 127 give where char is signed. A space, byte 0x20, comes out as %20.
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      url += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminating null.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

bool ConsentDialogController::ConsentGiven() { return engine::PlayerPrefs::GetInt(USER_CONSENT_KEY, 0) != 0; }

const char* ConsentDialogController::TextKey() {
  const bool touched = engine::Device::platform() != engine::RuntimePlatform::Other || engine::Device::screen().touch;
  return touched ? TEXT_KEY_TOUCH : TEXT_KEY_CLICK;
}

void ConsentDialogController::Start() {
  // debugMode overrides showOnStart, the stored consent and a postponement alike.
  if (debugMode || (showOnStart && !ConsentGiven() && !postponedThisRun)) ShowDialog();
}

void ConsentDialogController::ShowDialog() { Scaler().Maximize(); }

void ConsentDialogController::ShowDetails() { openURL(detailsLink); }

void ConsentDialogController::OnAccept() {
  engine::PlayerPrefs::SetInt(USER_CONSENT_KEY, 1);
  adsdk::PartnerNetworkAdapter::SetConsent(true);
  Scaler().Minimize();
}

void ConsentDialogController::OnNotNow() {
  postponedThisRun = true;
  Scaler().Minimize();
}

TransformScaler& ConsentDialogController::Scaler() const {
  auto* scaler = object().GetComponent<TransformScaler>();
  if (!scaler) throw std::logic_error(object().name + " has no TransformScaler for the consent dialog");
  return *scaler;
}
