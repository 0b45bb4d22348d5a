// Sound through SDL_mixer. Without an audio device the backend stays off and nothing fails.
#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/Audio.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;
  bool on() const { return open_; }
  void Play(const AudioClip& clip, float volume) override;
  void SetMasterVolume(float volume) override;

 private:
  Mix_Chunk* Load(const AudioClip& clip);
  bool open_ = false;
  std::map<uint64_t, Mix_Chunk*> chunks_;
};

}  // namespace engine
