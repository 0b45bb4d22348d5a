// A button that leads to another app's page in the Android store. Without a package to lead
// to, the button hides itself as soon as it is made.
#pragma once

#include <string>

#include "menus/notices/StoreLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Device.h"

class LinkedAppButton : public engine::Behaviour {
 public:
  std::string androidPackage;
  std::string iOSAppId;
  UrlOpener openURL = engine::Device::OpenURL;

  // The store link of androidPackage, on every platform.
  void OpenLink();

 protected:
  void Awake() override;
};
