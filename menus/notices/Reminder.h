// Shows an object again once a number of whole days has passed since it was last shown: a
// reminder of something the player may have forgotten. The last showing is stored as local
// date and time text.
#pragma once

#include <functional>

#include "menus/notices/LocalDateTime.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}

class Reminder : public engine::Behaviour {
 public:
  // The class's full name followed by ".lastShowTime".
  static constexpr const char* LAST_SHOW_TIME_KEY = "Reminder.lastShowTime";

  bool showAtStart = false;
  int reminderPeriodDays = 1;
  engine::SceneObject* objectToEnable = nullptr;
  // The local clock; a scene may stand in another.
  std::function<LocalDateTime()> now = LocalDateTime::Now;

  // Never shown, or more than reminderPeriodDays whole days ago. A stored time that cannot be
  // read is logged and counts as not due, and stays as it is.
  bool ShouldShow();
  void Show();

 protected:
  void Start() override;
};
