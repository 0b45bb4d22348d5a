// The configuration dialog and the appearance settings as panels that a menu scene hosts.
#pragma once

#include "menus/GameConfigDialogController.h"
#include "menus/GameSettingsController.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

// Players slider with its value label, difficulty slider with its end labels, and the two
// buttons of the opponents' kind.
GameConfigDialogController& BuildGameConfigPanel(engine::SceneObject& canvas, engine::Vector2 offset);
// Colour picker with a preview in `defaultBackground` until a colour is chosen, and the
// volume slider.
GameSettingsController& BuildGameSettingsPanel(engine::SceneObject& canvas, engine::Vector2 offset,
                                               engine::Color defaultBackground);

}  // namespace rummy
