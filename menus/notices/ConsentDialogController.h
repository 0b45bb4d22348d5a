// The dialog that asks the player to accept how the game uses data (advertising, the world
// rank), at the first start and until accepted. It grows and shrinks through the
// TransformScaler on its object; the details button opens the privacy page, "Not now" closes
// it for this run and leaves the stored answer as it was. Accepting also gives the partner ad
// network its consent flag; until then its ads are not personalized.
#pragma once

#include <string>

#include "menus/notices/StoreLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Device.h"

class TransformScaler;

class ConsentDialogController : public engine::Behaviour {
 public:
  static constexpr const char* USER_CONSENT_KEY = "zolb.user_consent";
  // The privacy page that comes with the game, in the assets; the environment may name another
  // address (RUMMY_PRIVACY_URL).
  static constexpr const char* PRIVACY_PAGE = "privacy/privacy.html";
  // The dialog's text: phones and touch screens are tapped, a desktop is clicked.
  static constexpr const char* TEXT_KEY_TOUCH = "consent_text";
  static constexpr const char* TEXT_KEY_CLICK = "consent_text_click";

  std::string detailsLink = DefaultDetailsLink();
  // Shows the dialog at every start, accepted or not.
  bool debugMode = false;
  bool showOnStart = true;
  UrlOpener openURL = engine::Device::OpenURL;

  static std::string DefaultDetailsLink();
  // The shipped privacy page as a file:// address.
  static std::string ShippedPrivacyPage();
  static bool ConsentGiven();
  static const char* TextKey();
  // "Not now" was chosen in this run of the application.
  static bool postponedThisRun;

  void ShowDialog();
  void ShowDetails();
  void OnAccept();
  // The "Not now" button: closes the dialog until the next start of the application.
  void OnNotNow();

 protected:
  void Start() override;

 private:
  TransformScaler& Scaler() const;
};
