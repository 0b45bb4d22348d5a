// Quiets what the system's sound library writes on its own while SDL opens the audio device,
// so that the game's log line is the one report.
#pragma once

namespace engine {

void SilenceSoundDriverMessages();

}  // namespace engine
