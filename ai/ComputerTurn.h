// One turn of a computer player as the players return it: the moves in playing order and the
// states they lead through, which the table shows one refresh at a time.
#pragma once

#include <vector>

#include "rules/GameState.h"
#include "rules/Move.h"

namespace rummy {

struct ComputerTurn {
  std::vector<core::Move> moves;
  // states[0] is the state before the turn; states[k + 1] is states[k] after moves[k], each
  // holding only the scoring events that the table is to show for it.
  std::vector<core::GameState> states;
};

}  // namespace rummy
