// On a text label: shows the application's version and, in brackets, the engine's.
#pragma once

#include "platform/engine/Component.h"

class VersionLabelController : public engine::Behaviour {
 protected:
  void Start() override;
};
