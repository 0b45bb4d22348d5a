#include "platform/sdl/SoundDriverMessages.h"

namespace engine {

// The browser's audio writes nothing of its own.
void SilenceSoundDriverMessages() {}

}  // namespace engine
