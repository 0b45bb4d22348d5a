/*
 * Makes sound clips and passes play requests to the installed backend. The master volume and the
 * backend pointer are shared by the whole program and have no lock. The volume is kept even with
 * no backend, so one installed later starts at the right level, while play requests made without
 * one are dropped.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

float masterVolume = 1;
AudioBackend* backend = nullptr;

uint64_t NextId() {
  // Atomic, so clips made on different threads still get different ids.
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

AudioClip::AudioClip() : id_(NextId()) {}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string path) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->path_ = std::move(path);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(float frequency, float seconds, int sampleRate) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->sampleRate_ = sampleRate;
  // Half a second at 44100 samples a second gives 22050 samples. A negative length gives an empty
  // clip, and the loop does not run.
  const int count = static_cast<int>(seconds * static_cast<float>(sampleRate));
  clip->samples_.resize(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    const float envelope = 1.0f - static_cast<float>(i) / static_cast<float>(count);  // no click
    // A sine wave, with 6.2831853 as two pi, fading linearly from full strength to almost nothing.
    // The peak of 12000 stays well inside the 16-bit limit of 32767, so the cast cannot overflow.
    clip->samples_[static_cast<std::size_t>(i)] =
        static_cast<int16_t>(std::sin(t * frequency * 6.2831853f) * envelope * 12000.0f);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int sampleRate) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->sampleRate_ = sampleRate;
  clip->samples_ = std::move(samples);
  return clip;
}

void Audio::SetVolume(float volume) {
  masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (backend) backend->SetMasterVolume(masterVolume);
}

float Audio::volume() { return masterVolume; }

void Audio::SetBackend(AudioBackend* b) {
  // The pointer is not owned: the backend must outlive its use here, or be replaced with null
  // first.
  backend = b;
  if (backend) backend->SetMasterVolume(masterVolume);
}

void Audio::Play(const AudioClip& clip, float volume) {
  if (backend) backend->Play(clip, volume);
}

void AudioSource::Play() const {
  if (clip) Audio::Play(*clip, volume);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) const { Audio::Play(oneShot, volume); }

}  // namespace engine
