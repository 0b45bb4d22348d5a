// The game's dialogs as the scenes build them: a panel that pops up from the centre of the
// window, with a title, room for content, and one confirm button at the bottom.
#pragma once

#include <string>

#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"
#include "menus/DialogController.h"

namespace rummy {

struct BuiltDialog {
  DialogController& dialog;
  engine::SceneObject& panel;
  engine::Button& confirm;
};

// A hidden dialog under `canvas` titled by the text key `titleKey`; its confirm button, named
// `buttonName`, shows the text of `buttonKey`.
BuiltDialog BuildDialog(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey,
                        const std::string& buttonName, const std::string& buttonKey);

}  // namespace rummy
