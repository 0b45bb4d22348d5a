// The moves of one turn as a person makes them on the table: which pile to draw from, which
// hand card to lay where, which card to discard. A chain of states from the computer's search
// becomes a list of moves by comparing each state with the one before it; each move can be
// tested against the state that the table shows before its taps are made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/GameState.h"

namespace rummy::autoplay {

struct Move {
  enum class Kind { DrawFromStock, TakeDiscardTop, NewGroup, LayAtFront, LayAtEnd, SwapForJoker, Discard };

  Kind kind = Kind::DrawFromStock;
  int32_t cardId = 0;       // the hand card that moves; 0 for the draws
  int32_t groupId = 0;      // LayAtFront, LayAtEnd, SwapForJoker
  int32_t jokerIndex = -1;  // SwapForJoker: the joker's place in the group

  bool IsDraw() const { return kind == Kind::DrawFromStock || kind == Kind::TakeDiscardTop; }
  bool operator==(const Move&) const = default;
};

// "card 17 at the end of group 305", for diagnostics.
std::string Describe(const Move& move);

// The one move of the player on turn in `before` that leads to `after`; none when the two
// states do not differ by a move of a turn.
std::optional<Move> MoveBetween(const core::GameState& before, const core::GameState& after);

// The moves between consecutive states of `chain`, up to the first step that is not a move.
std::vector<Move> MovesOfChain(const std::vector<core::GameState>& chain);

// Whether the rules allow `move` for the player on turn in `state` now.
bool CanCarryOut(const Move& move, const core::GameState& state);

// The hand card to throw away when a planned move cannot be made: the highest-valued card
// that is not a joker (a joker only when the hand holds nothing else).
std::optional<core::Card> HighestCard(const std::vector<core::Card>& hand);

}  // namespace rummy::autoplay
