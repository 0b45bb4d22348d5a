// Raises onEscape in the frame in which the Escape key goes down; on a phone the system back
// button arrives as Escape. An open dialog takes the Escape instead (ModalDialog).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class GlobalKeyInputHandler : public engine::Behaviour {
 public:
  engine::Event<> onEscape;

 protected:
  void Update() override;
};
