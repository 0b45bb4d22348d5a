// The notice about kept data on the main menu: once the store has set aside a damaged file or
// one of another program, cannot keep what this run changes, or a saved game could not be
// played and was kept aside, the next menu says so and where, once.
#pragma once

#include <optional>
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

  // The notice's text in the current language for the trouble of the store at `storePath` and
  // a saved game kept aside; empty when there is nothing to tell.
  static std::string Message(const std::optional<engine::PreferenceStore::Trouble>& trouble,
                             bool savedGameSetAside, const std::string& storePath);

 protected:
  void Start() override;
};
