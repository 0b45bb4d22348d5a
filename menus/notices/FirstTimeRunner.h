// Raises its event at the first start of the game on this device and never again: a stored
// flag remembers that it has run. With debug set it raises the event at every start.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class FirstTimeRunner : public engine::Behaviour {
 public:
  // The preference key of the flag.
  std::string flagName;
  bool debug = false;
  engine::Event<> onStart;

 protected:
  void Start() override;
};
