// The overlay that lists the table's keys (on a touch screen: its gestures), opened and closed
// by F1, "?" or its button, and closed by a tap anywhere.
#pragma once

#include "platform/engine/SceneObject.h"

namespace rummy {

// The panel over a clear layer that takes the taps, hidden.
engine::SceneObject& BuildKeyHelpPanel(engine::SceneObject& canvas);

}  // namespace rummy
