// The notice about the preference store's file on the main menu: once the store has set aside
// a damaged file, or cannot keep what this run changes, the next menu says so and where, once.
#pragma once

#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Preferences.h"

namespace rummy {
class DialogController;
}

class StoreNoticeController : public engine::Behaviour {
 public:
  rummy::DialogController* dialog = nullptr;
  engine::Text* message = nullptr;

  // The notice's text in the current language for the trouble of the store at `storePath`.
  static std::string Message(const engine::PreferenceStore::Trouble& trouble, const std::string& storePath);

 protected:
  void Start() override;
};
