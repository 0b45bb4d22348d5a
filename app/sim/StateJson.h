// Game states as JSON for the trace of rummy-sim: the fields of the saved form by their names
// and in their order, without the random generator; cards as [id, value, colour number].
#pragma once

#include <nlohmann/json.hpp>

#include "rules/GameState.h"

namespace rummy::sim {

nlohmann::ordered_json StateJson(const core::GameState& state);

}  // namespace rummy::sim
