// On a button: takes its hover and pressed pictures from the assets by the button's name
// (see SpriteAssets.h). The picture of its normal state stays as it is.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class SetButton : public engine::Behaviour {
 public:
  // The name up to and with its last "_"; empty when it has none.
  static std::string SpritePrefix(const std::string& objectName);

 protected:
  void Start() override;
};
