// The local player's moves, found by the computer opponent's search. The draw is chosen from
// the whole turn's search; the rest of the turn is searched again from the state that the table
// shows after the draw, because the table's stock draw may have turned the card into another
// (the card help), which the search before the draw cannot know.
#pragma once

#include <optional>
#include <vector>

#include "rules/GameState.h"
#include "rules/Move.h"

namespace rummy::autoplay {

// The draw of the turn that begins in `shown`: the search's choice, or the stock when the
// local player must break a stall of players who only take the discard pile.
core::Move ChooseDraw(const core::GameState& shown, bool breakStall);

// The moves after the draw, from `shown`, whose player on turn has taken a card: the group
// moves the search keeps and then the discard (the local player's, which leaves the full
// groups on the table), unless the player goes out.
std::vector<core::Move> PlanAfterDraw(const core::GameState& shown);

// The hand card to throw away when a planned move cannot be made: the highest-valued card
// that is not a joker (a joker only when the hand holds nothing else).
std::optional<core::Card> HighestCard(const std::vector<core::Card>& hand);

}  // namespace rummy::autoplay
