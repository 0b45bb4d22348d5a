/*
 * Plays clips through the process-wide audio volume and backend and checks what a recording
 * backend receives. Sources reach the backend through that global, so a clip played before one is
 * attached goes nowhere, and attaching one hands it the current volume.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/TestWorld.h"

namespace {

struct RecordingBackend : engine::AudioBackend {
  std::vector<std::pair<uint64_t, float>> played;
  // Starts at a value the test never sets, so the 1 read later proves that attaching passed the
  // volume on.
  float master = -1;
  void Play(const engine::AudioClip& clip, float volume) override { played.emplace_back(clip.id(), volume); }
  void SetMasterVolume(float volume) override { master = volume; }
};

TEST(Audio, SourcesPlayThroughTheBackendAndTheGlobalVolumeReachesIt) {
  testing_support::TestWorld t;
  engine::Audio::SetVolume(2);  // clamped
  EXPECT_EQ(engine::Audio::volume(), 1);
  auto clip = engine::AudioClip::Tone(440, 0.5f, 8000);
  EXPECT_EQ(clip->samples().size(), 4000u);
  auto& source = engine::SceneObject::Create("points").AddComponent<engine::AudioSource>();
  source.clip = clip;
  source.volume = 0.5f;
  source.Play();  // no backend (no audio device): silently nothing
  RecordingBackend backend;
  engine::Audio::SetBackend(&backend);
  EXPECT_EQ(backend.master, 1);  // the current volume is applied at once
  engine::Audio::SetVolume(0.3f);
  EXPECT_EQ(backend.master, 0.3f);
  source.Play();
  source.PlayOneShot(*engine::AudioClip::Tone(880, 0.1f));
  // Detached before the ASSERT, which may return early and would leave the global pointing at a
  // dead local.
  engine::Audio::SetBackend(nullptr);
  ASSERT_EQ(backend.played.size(), 2u);
  EXPECT_EQ(backend.played[0], std::make_pair(clip->id(), 0.5f));
  EXPECT_NE(backend.played[1].first, clip->id());
}

}  // namespace
