/*
 * The event is raised before the flag is stored, so handlers still find the flag unset.
 */
#include "menus/notices/FirstTimeRunner.h"

#include "platform/engine/Preferences.h"

void FirstTimeRunner::Start() {
  if (engine::PlayerPrefs::HasKey(flagName) && !debug) return;
  onStart.Invoke();
  engine::PlayerPrefs::SetInt(flagName, 1);
}
