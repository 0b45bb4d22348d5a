// The strong computer opponent: plays one complete turn for the computer player on turn,
// seeing only what a person at the table sees (TableView). It returns its turn as
// AIPlayer::ComputeMoves does, so that the table and rummy-sim play it alike: the moves, and
// the states from the given one to the state after the turn, each made from the one before by
// its move on a copy (the draw, joker swaps, new groups, cards added to groups, the discard
// that clears the full groups); the player has gone out, or has discarded and the turn has
// passed. Every state holds only the scoring events of its own move.
#pragma once

#include <vector>

#include "ai/ComputerTurn.h"
#include "rules/GameState.h"

namespace rummy {

class StrongPlayer {
 public:
  // The moves are decided on the view of the player on turn; the rules make them on copies
  // of `gameState`, which itself changes only in its generator.
  static ComputerTurn ComputeMoves(core::GameState& gameState);
  // The same turn with a stock draw, whatever the discard pile holds.
  static ComputerTurn ComputeStockLineMoves(core::GameState& gameState);

 private:
  static ComputerTurn PlayTurn(core::GameState& gameState, bool stockOnly);
};

}  // namespace rummy
