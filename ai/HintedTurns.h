// Turns played by following the hint alone, as a player who trusts it would: every step is the
// hint asked afresh, made only when the game allows it. What the game refused, whether the turn
// ended, and the jokers laid where a card of the hand fitted the same place are noted, and the
// points are set against those of the strong opponent's own play of the same position.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/GameState.h"
#include "rules/Move.h"

namespace rummy {

struct HintedTurn {
  std::vector<core::Move> moves;
  core::Refusal refusal = core::Refusal::None;  // of the step the game refused; the turn stops there
  bool ended = false;                           // by a discard, or by laying out the last card
  int32_t wastedJokers = 0;  // jokers laid at an end of a group where a card of the hand fitted
  int32_t points = 0;        // the points the turn earned the player
};

// Plays the turn of the player on turn in `state` by its hints.
HintedTurn PlayTurnByHint(core::GameState& state);

struct HintedTurnsReport {
  int32_t turns = 0;
  int32_t refusedTurns = 0;  // turns in which the game refused a hinted step
  int32_t unendedTurns = 0;  // turns after which the hint had nothing left and the turn went on
  int32_t wastedJokers = 0;
  int64_t hintPoints = 0;
  int64_t strongPoints = 0;  // the strong opponent's own turns from the same positions
};

// `turns` turns of player 0 by its hints, in games of two, three and four players in turn (the
// others strong opponents), the games dealt from `seed` on.
HintedTurnsReport MeasureHintedTurns(uint64_t seed, int32_t turns);

}  // namespace rummy
