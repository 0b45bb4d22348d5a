// Sound: clips, sources that play them, and the global output volume. The front end installs
// a backend that makes the sound; without one (no audio device, tests) sound is silently off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// A sound from the assets or from 16-bit mono samples made by code.
class AudioClip {
 public:
  static std::shared_ptr<AudioClip> FromFile(std::string path);
  static std::shared_ptr<AudioClip> Tone(float frequency, float seconds, int sampleRate = 44100);
  static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int sampleRate = 44100);
  const std::string& path() const { return path_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  uint64_t id() const { return id_; }

 private:
  AudioClip();
  std::string path_;
  std::vector<int16_t> samples_;
  int sampleRate_ = 44100;
  uint64_t id_;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const AudioClip& clip, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

class Audio {
 public:
  // 0 silent to 1 full; applies to everything playing and played later.
  static void SetVolume(float volume);
  static float volume();
  static void SetBackend(AudioBackend* backend);
  static void Play(const AudioClip& clip, float volume = 1);
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  void Play() const;
  void PlayOneShot(const AudioClip& oneShot) const;
};

}  // namespace engine
