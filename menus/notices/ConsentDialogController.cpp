#include "menus/notices/ConsentDialogController.h"

#include <cstdlib>
#include <stdexcept>

#include "helpers/view/TransformScaler.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"

std::string ConsentDialogController::DefaultDetailsLink() {
  const char* configured = std::getenv("RUMMY_PRIVACY_URL");
  return configured != nullptr && *configured != '\0' ? configured : DEFAULT_DETAILS_LINK;
}

bool ConsentDialogController::ConsentGiven() { return engine::PlayerPrefs::GetInt(USER_CONSENT_KEY, 0) != 0; }

void ConsentDialogController::Start() {
  if (debugMode || (showOnStart && !ConsentGiven())) ShowDialog();
}

void ConsentDialogController::ShowDialog() { Scaler().Maximize(); }

void ConsentDialogController::ShowDetails() { openURL(detailsLink); }

void ConsentDialogController::OnAccept() {
  engine::PlayerPrefs::SetInt(USER_CONSENT_KEY, 1);
  Scaler().Minimize();
}

TransformScaler& ConsentDialogController::Scaler() const {
  auto* scaler = object().GetComponent<TransformScaler>();
  if (!scaler) throw std::logic_error(object().name + " has no TransformScaler for the consent dialog");
  return *scaler;
}
