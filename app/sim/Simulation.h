// A run of rummy-sim: its games, their report lines, the trace, the summary and the exit
// code (0 all well, 1 a broken invariant, 2 a bad command line).
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "app/sim/SimOptions.h"

namespace rummy::sim {

// `progress`: show a progress line on `err` while the games are played.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress);

// The whole program: parses the arguments after the program name and runs.
int SimMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, bool progress);

}  // namespace rummy::sim
