// Raises its event at every start once a number of days has passed since the first start on
// this device. The first start is stored as a tick count under the instance number, which the
// scene gives each DelayedAction so that it stays the same from one run to the next.
#pragma once

#include <functional>
#include <string>

#include "menus/notices/LocalDateTime.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class DelayedAction : public engine::Behaviour {
 public:
  using ActionEvent = engine::Event<>;

  // Unique among the scenes' DelayedActions and never changed once released.
  int instanceNumber = 0;
  float daysAfterFirstRun = 0;
  ActionEvent action;
  // The local clock; a scene may stand in another.
  std::function<LocalDateTime()> now = LocalDateTime::Now;

  // The instance number in decimal followed by "firstRun".
  std::string FirstRunKey() const;

 protected:
  void Start() override;
};
