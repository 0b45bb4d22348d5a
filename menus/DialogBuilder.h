// The game's dialogs as the scenes build them: a panel that pops up from the centre of the
// window over a shade that dims the rest, with a title and room for content, optionally with
// one confirm button or the two answers of a question at the bottom. Each owns the Escape
// key while it is open (ModalDialog); what Escape does is the caller's choice.
#pragma once

#include <string>

#include "menus/DialogController.h"
#include "menus/ModalDialog.h"
#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

// The size of a dialog with a one-line title and one row of buttons.
inline constexpr engine::Vector2 kDialogSize{560, 320};

// A window-sized holder (`name` + " holder") for a dialog panel, holding the dialog's hidden
// shade (`name` + " shade"); the panel goes into the holder after the shade, so it lies on it.
struct ShadedHolder {
  engine::SceneObject& holder;
  engine::Image& shade;
};
ShadedHolder BuildShadedHolder(engine::SceneObject& canvas, const std::string& name);

// A hidden dialog panel named `name` under `canvas`, titled by the text of `titleKey`, kept at
// the window's centre by a window-sized holder, with its pop-up behaviour and its ModalDialog.
engine::SceneObject& BuildDialogPanel(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey,
                                      engine::Vector2 size = kDialogSize);

struct BuiltDialog {
  DialogController& dialog;
  engine::SceneObject& panel;
  engine::Button& confirm;
};

// The same panel with a confirm button, named `buttonName`, that shows the text of `buttonKey`.
BuiltDialog BuildDialog(engine::SceneObject& canvas, const std::string& name, const std::string& titleKey,
                        const std::string& buttonName, const std::string& buttonKey,
                        engine::Vector2 size = kDialogSize);

struct BuiltQuestion {
  DialogController& dialog;
  engine::SceneObject& panel;
  engine::Button& yes;
  engine::Button& no;
};

struct Answer {
  std::string buttonName, key;
};

// A question of up to two lines (the text of `questionKey`) with a yes and a no answer. The no
// answer and Escape close it, and the keyboard chooses the no answer first; what yes does is the
// caller's.
BuiltQuestion BuildQuestion(engine::SceneObject& canvas, const std::string& name, const std::string& questionKey,
                            const Answer& yes, const Answer& no);

}  // namespace rummy
