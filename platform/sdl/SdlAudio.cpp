/*
 * Plays clips on a mixer device that the first Play opens. Load makes a chunk of each clip once,
 * from its file or from its samples wrapped as a wave file in memory, and keeps it by clip id
 * until the destructor. A master volume set while the device is closed is remembered and applied
 * by Open.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <vector>

#include "core/Log.h"
#include "platform/sdl/SoundDriverMessages.h"

namespace engine {
namespace {

// A RIFF/WAVE image of 16-bit mono samples, which SDL_mixer converts to the device format.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples, int rate) {
  // Two bytes a sample after a 44-byte header: 100 samples make 200 bytes of data, a RIFF size of
  // 236 and 244 bytes in all.
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out(44 + data);
  auto put32 = [&](std::size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  auto put16 = [&](std::size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
  std::memcpy(&out[0], "RIFF", 4);
  put32(4, 36 + data);
  std::memcpy(&out[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, static_cast<uint32_t>(rate));
  put32(28, static_cast<uint32_t>(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&out[36], "data", 4);
  put32(40, data);
  std::memcpy(&out[44], samples.data(), data);
  return out;
}

}  // namespace

bool SdlAudio::Open() {
  if (tried_) return open_;
  // Set before the attempt, so that a missing device is not tried again at every sound.
  tried_ = true;
  SilenceSoundDriverMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    zolb::core::Log::Info(std::string("Sound is off: ") + SDL_GetError());
    return false;
  }
  open_ = true;
  Mix_MasterVolume(static_cast<int>(masterVolume_ * MIX_MAX_VOLUME));
  return true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  // Playback stops before the chunks it reads are freed.
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
}

Mix_Chunk* SdlAudio::Load(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (!clip.path().empty()) {
    chunk = Mix_LoadWAV(clip.path().c_str());
  } else {
    auto wave = WaveFile(clip.samples(), clip.sampleRate());
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
  }
  if (!chunk) zolb::core::Log::Warning(std::string("Sound cannot be loaded: ") + Mix_GetError());
  // A null is kept as well, so a clip that cannot be loaded is tried and logged once.
  chunks_[clip.id()] = chunk;
  return chunk;
}

void SdlAudio::Play(const AudioClip& clip, float volume) {
  if (!Open()) return;
  if (Mix_Chunk* chunk = Load(clip)) {
    Mix_VolumeChunk(chunk, static_cast<int>(volume * MIX_MAX_VOLUME));
    Mix_PlayChannel(-1, chunk, 0);
  }
}

void SdlAudio::SetMasterVolume(float volume) {
  masterVolume_ = volume;
  if (open_) Mix_MasterVolume(static_cast<int>(volume * MIX_MAX_VOLUME));
}

}  // namespace engine
