// The dialog that asks the player to accept how the game uses data (advertising, the world
// rank), at the first start and until accepted. It grows and shrinks through the
// TransformScaler on its object; the details button opens the privacy page.
#pragma once

#include <string>

#include "menus/notices/StoreLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Device.h"

class TransformScaler;

class ConsentDialogController : public engine::Behaviour {
 public:
  static constexpr const char* USER_CONSENT_KEY = "zolb.user_consent";
  // The privacy page unless the environment names another (RUMMY_PRIVACY_URL).
  static constexpr const char* DEFAULT_DETAILS_LINK = "https://rummy.zolb.example/privacy";

  std::string detailsLink = DefaultDetailsLink();
  // Shows the dialog at every start, accepted or not.
  bool debugMode = false;
  bool showOnStart = true;
  UrlOpener openURL = engine::Device::OpenURL;

  static std::string DefaultDetailsLink();
  static bool ConsentGiven();

  void ShowDialog();
  void ShowDetails();
  void OnAccept();

 protected:
  void Start() override;

 private:
  TransformScaler& Scaler() const;
};
