// The game's dialogs as the scenes build them: a panel that pops up from the centre of the
// window, with a title and room for content, optionally with one confirm button at the bottom.
#pragma once

#include <string>

#include "menus/DialogController.h"
#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

// A hidden dialog panel named `name` under `canvas`, titled by the text of `titleKey`, kept at
// the window's centre by a window-sized holder, with its pop-up behaviour.
engine::SceneObject& BuildDialogPanel(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey);

struct BuiltDialog {
  DialogController& dialog;
  engine::SceneObject& panel;
  engine::Button& confirm;
};

// The same panel with a confirm button, named `buttonName`, that shows the text of `buttonKey`.
BuiltDialog BuildDialog(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey,
                        const std::string& buttonName, const std::string& buttonKey);

}  // namespace rummy
