// Sound through SDL_mixer. The device is opened for the first sound, not at the start (a
// browser page would open it suspended until a touch anyway, and a start that plays nothing
// need not wait for it). Without an audio device the backend stays off and nothing fails.
#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/Audio.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioBackend {
 public:
  ~SdlAudio() override;
  void Play(const AudioClip& clip, float volume) override;
  void SetMasterVolume(float volume) override;

 private:
  // Opens the device at the first call; whether it is open.
  bool Open();
  Mix_Chunk* Load(const AudioClip& clip);
  bool tried_ = false, open_ = false;
  float masterVolume_ = 1;
  std::map<uint64_t, Mix_Chunk*> chunks_;
};

}  // namespace engine
