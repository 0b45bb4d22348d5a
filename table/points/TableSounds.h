// The scoring sounds of the table, synthesised at first use: short plucked tones for the
// single cards and little chimes for a finished group and the round end.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Audio.h"
#include "rules/EarnedPoints.h"

namespace rummy {

// The sound of one scoring reason.
struct ReasonAudio {
  core::EarnedPoints::Reason reason;
  std::shared_ptr<engine::AudioClip> clip;
};

struct TableSounds {
  // One sound for each scoring reason but NONE; made once and shared by every label.
  static const std::vector<ReasonAudio>& ScoringSounds();
};

}  // namespace rummy
