// The next useful step of the player on turn, as a hint: which pile to draw from, which card to
// lay where, or which card to discard. It is the strong opponent's plan on what that player
// sees (TableView), so the hint never depends on the order of the stock or on another hand,
// and asking for it changes nothing. It is asked afresh at every step: a group begun earlier in
// the turn is completed before anything else, so that hints followed one after the other play
// a whole turn, and a joker is never named where a card of the hand fits the same place.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ai/TableView.h"
#include "rules/Move.h"

namespace rummy {

struct TurnHint {
  // The move to make; none when the turn has nothing left to do. A draw from the stock is
  // named without card help, a discard as the local player's (Move::Kind::Discard).
  std::optional<core::Move> move;
  // For a new group: every hand card of the new group, the first one that begins it.
  std::vector<int32_t> groupCardIds;
  // A group of fewer than three cards lies on the table and the hand cannot complete it: only
  // taking moves back (undo) lets the turn end. No move then.
  bool undoFirst = false;

  bool operator==(const TurnHint&) const = default;
};

// The step for the player on turn of the view.
TurnHint NextStepHint(const TableView& view);

}  // namespace rummy
