// The overlay that lists the table's keys, opened and closed by F1, "?" or its button.
#pragma once

#include "platform/engine/SceneObject.h"

namespace rummy {

// The panel, hidden; a tap on it closes it.
engine::SceneObject& BuildKeyHelpPanel(engine::SceneObject& canvas);

}  // namespace rummy
