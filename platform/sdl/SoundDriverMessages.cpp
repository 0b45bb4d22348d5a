#include "platform/sdl/SoundDriverMessages.h"

#include <dlfcn.h>

namespace engine {
namespace {

// ALSA's library writes every failed lookup of a sound card to the standard error (a dozen
// lines on a machine without sound). SDL loads it on demand; quieting it through its own error
// hook leaves the one "Sound is off" line as the game's report. Nothing to do without ALSA.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceSoundDriverMessages() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsa);
  // The library stays loaded for SDL, which opens the same one.
}

}  // namespace engine
