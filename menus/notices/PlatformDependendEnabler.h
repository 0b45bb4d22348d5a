// Shows its object only on the platforms it is meant for: Android and iPhone each by a flag,
// and never on any other platform (a desktop).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Device.h"

class PlatformDependendEnabler : public engine::Behaviour {
 public:
  bool enableIOS = true;
  bool enableAndroid = true;
  // The device's; a scene may stand in another.
  engine::RuntimePlatform platform = engine::Device::platform();

 protected:
  void Awake() override;
};
