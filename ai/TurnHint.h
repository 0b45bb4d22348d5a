// The next useful step of the player on turn, as a hint: which pile to draw from, which card to
// lay where, or which card to discard. It is the strong opponent's plan on what that player
// sees (TableView), so the hint never depends on the order of the stock or on another hand,
// and asking for it changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/TableView.h"
#include "rules/CardGroup.h"

namespace rummy {

struct TurnHint {
  enum class Kind { TakeStock, TakeDiscardPile, BeginGroup, AddToGroup, SwapJoker, Discard, None };
  Kind kind = Kind::None;
  int32_t cardId = 0;   // the hand card to lay or discard
  // For BeginGroup: every hand card of the new group, the first one that begins it.
  std::vector<int32_t> groupCardIds;
  int32_t groupId = 0;  // the group of AddToGroup and SwapJoker
  core::CardGroup::AddType end = core::CardGroup::AddType::Append;

  bool operator==(const TurnHint&) const = default;
};

// The step for the player on turn of the view; None when the turn has nothing left to do.
TurnHint NextStepHint(const TableView& view);

}  // namespace rummy
