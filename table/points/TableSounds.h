// The scoring sounds of the table, synthesised at first use: short plucked tones for the
// single cards and little chimes for a finished group and the round end.
#pragma once

#include <vector>

#include "table/points/ScoredCardPointsController.h"

namespace rummy {

struct TableSounds {
  // One sound for each scoring reason but NONE; made once and shared by every label.
  static const std::vector<ScoredCardPointsController::ReasonAudio>& ScoringSounds();
};

}  // namespace rummy
