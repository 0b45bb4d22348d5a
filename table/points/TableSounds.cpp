#include "table/points/TableSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "platform/engine/Audio.h"

namespace rummy {
namespace {

using Reason = core::EarnedPoints::Reason;

constexpr int kSampleRate = 44100;
constexpr float kTwoPi = 6.2831853f;
constexpr float kFullLoudness = 12000;  // as loud as the engine's plain tones

struct Note {
  float start;      // seconds into the sound
  float frequency;  // Hz
  float length;     // seconds until it has died away
};

// Notes of the scale the chimes are made of.
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, A4 = 440.0f, C6 = 1046.5f;

// A plucked note: a fast attack, a few harmonics that fade faster than the fundamental, and an
// exponential decay that reaches silence at the note's end, so no sound ends with a click.
void AddPluck(std::vector<float>& mix, const Note& note) {
  const int first = static_cast<int>(note.start * kSampleRate);
  const int count = static_cast<int>(note.length * kSampleRate);
  const float attack = 0.004f, release = 0.015f;
  const float decayRate = 6.0f / note.length;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float edges = std::min({1.0f, t / attack, (note.length - t) / release});
    const float decay = std::exp(-decayRate * t);
    const float phase = kTwoPi * note.frequency * t;
    const float tone = std::sin(phase) + 0.45f * decay * std::sin(2 * phase) + 0.2f * decay * decay * std::sin(3 * phase);
    mix[static_cast<std::size_t>(first + i)] += tone * decay * std::max(0.0f, edges);
  }
}

std::shared_ptr<engine::AudioClip> Chime(std::initializer_list<Note> notes, float loudness) {
  float end = 0;
  for (const Note& n : notes) end = std::max(end, n.start + n.length);
  std::vector<float> mix(static_cast<std::size_t>(end * kSampleRate) + 1, 0.0f);
  for (const Note& n : notes) AddPluck(mix, n);
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  const float gain = peak > 0 ? kFullLoudness * loudness / peak : 0;
  std::vector<int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(),
                 [gain](float s) { return static_cast<int16_t>(std::lround(s * gain)); });
  return engine::AudioClip::FromSamples(std::move(samples), kSampleRate);
}

}  // namespace

const std::vector<ReasonAudio>& TableSounds::ScoringSounds() {
  // The common card sounds are single soft plucks; the rarer events get brighter chimes.
  static const std::vector<ReasonAudio> sounds = {
      {Reason::GROUP_STARTED, Chime({{0, E5, 0.35f}}, 0.9f)},
      {Reason::GROUP_FINISHED, Chime({{0, G5, 0.3f}, {0.1f, C6, 0.5f}}, 1.0f)},
      {Reason::CARD_ADDED_TO_GROUP, Chime({{0, C5, 0.25f}}, 0.7f)},
      {Reason::JOKER_SWAP, Chime({{0, A4, 0.3f}, {0.07f, E5, 0.35f}}, 0.9f)},
      {Reason::ROUND_END, Chime({{0, C5, 0.35f}, {0.12f, E5, 0.35f}, {0.24f, G5, 0.7f}}, 1.0f)},
  };
  return sounds;
}

}  // namespace rummy
