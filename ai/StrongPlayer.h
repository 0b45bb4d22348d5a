// The strong computer opponent: plays one complete turn for the computer player on turn,
// seeing only what a person at the table sees (TableView). It returns the same chain of
// states as AIPlayer::ComputeMoves, so that the table and rummy-sim play it alike: element 0
// equals the given state, each further element follows from the one before by one move (the
// draw, a joker swap, a new group, a card added to a group, the discard), and the last one is
// the state after the turn: the player has gone out, or has discarded, the turn has passed
// and the full groups are cleared. Every state holds only the scoring events of its own move.
#pragma once

#include <vector>

#include "rules/GameState.h"

namespace rummy {

class StrongPlayer {
 public:
  // The moves are decided on the view of the player on turn; the rules make them on copies
  // of `gameState`, which itself changes only in its generator.
  static std::vector<core::GameState> ComputeMoves(core::GameState& gameState);
  // The same turn with a stock draw, whatever the discard pile holds.
  static std::vector<core::GameState> ComputeStockLineMoves(core::GameState& gameState);

 private:
  static std::vector<core::GameState> PlayTurn(core::GameState& gameState, bool stockOnly);
};

}  // namespace rummy
