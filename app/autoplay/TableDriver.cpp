/*
 * Plays the local player's turn as a state machine that is stepped by repeated calls of Act. Each
 * call reads the table's state afresh, picks the phase from it (undoing, drawing or playing the
 * plan) and returns after at most one tap, so the caller can let the table settle. The chosen
 * draw, the remaining plan and the retry counters live between calls and are cleared when the
 * table changes or another player is on turn. Trouble in the playing phase goes through FallBack,
 * which replaces the plan or starts an undo.
 */
#include "app/autoplay/TableDriver.h"

#include "app/autoplay/ScreenTaps.h"
#include "app/autoplay/TurnPlanner.h"
#include "app/autoplay/TurnWatcher.h"
#include "core/Log.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/presentation/GameController.h"
#include "table/views/PlayerCardsController.h"

namespace rummy::autoplay {

using core::GameState;
using core::Move;

namespace {

// A new group is begun with the same front button that lays a card at the front of an existing
// one.
const char* ButtonOf(Move::Kind kind) {
  switch (kind) {
    case Move::Kind::NewGroup:
    case Move::Kind::LayAtFront: return "Front";
    case Move::Kind::LayAtEnd: return "End";
    default: return "Swap";
  }
}

// The button that carries out `move` for the selected card, if the table offers it.
engine::SceneObject* ControlFor(const Move& move, const GameController& table) {
  if (move.IsDiscard()) return FindOffered("discard");
  for (const CardGroupController* view : table.cardGroups) {
    // A free view's front button begins a new group; only the first free view offers it.
    const bool place = move.kind == Move::Kind::NewGroup ? view->cardGroupId <= 0 : view->cardGroupId == move.groupId;
    if (!place) continue;
    // The view offers the swap for one joker at a time; a tap while it shows another index would
    // swap a different joker than planned.
    if (move.kind == Move::Kind::SwapJoker && view->jokerReplaceIndex != move.jokerIndex) return nullptr;
    if (engine::SceneObject* button = FindOfferedChild(view->object(), ButtonOf(move.kind))) return button;
    // A move on an existing group is settled by its one matching view, but a new group goes on to
    // the next free view.
    if (move.kind != Move::Kind::NewGroup) return nullptr;
  }
  return nullptr;
}

}  // namespace

// The order of the checks matters: stored choices are dropped before any early return that depends
// on the turn, so nothing planned for one turn or table reaches the next.
TableDriver::Action TableDriver::Act(GameController& table, double now) {
  if (&table != _table) {
    // A new round on a new table.
    _table = &table;
    _draw.reset();
    _plan.reset();
    _undoing = _plainTurn = false;
  }
  if (!table.game()) return Action::None;
  const GameState& state = *table.game();
  if (state.playerOnTurn != 0) {
    // The turn is over: the next one is planned anew.
    _draw.reset();
    _plan.reset();
    _undoing = _plainTurn = false;
    return Action::None;
  }
  if (table.computerTurns().running()) return Action::None;
  if (state.IsRoundOver()) return Action::None;
  // Undo is tapped until the state shows no card taken. _plainTurn outlives _undoing, so the draw
  // that follows takes the stock and the turn is not searched again.
  if (_undoing && state.currentPlayerHasCardTaken) {
    engine::SceneObject* undo = FindOffered("undo");
    return undo && TapElement(*undo) ? Action::ChangedTable : Action::None;
  }
  _undoing = false;
  if (!state.currentPlayerHasCardTaken) {
    _plan.reset();
    _replanned = false;
    _selectTaps = 0;
    return Draw(state);
  }
  _draw.reset();
  return PlayNext(table, now);
}

TableDriver::Action TableDriver::Draw(const GameState& state) {
  // The choice is kept until the state shows the card taken, so a repeated tap goes to the same
  // pile without another search.
  if (!_draw) _draw = _plainTurn ? Move::TakeStock() : ChooseDraw(state, _watcher.StallToBreak());
  engine::SceneObject* pile = FindOffered(_draw->kind == Move::Kind::TakeStock ? "Stock" : "Discard pile");
  return pile && TapElement(*pile) ? Action::ChangedTable : Action::None;
}

TableDriver::Action TableDriver::PlayNext(GameController& table, double now) {
  const GameState& state = *table.game();
  if (!_plan) {
    if (_plainTurn) {
      FallBack(state, "the turn is played as draw and discard", now);
    } else {
      _plan = PlanAfterDraw(state);
      _moveSince = now;
    }
  }
  // The plan has run out but the player is still on turn. FallBack supplies a discard, or leaves
  // the plan empty and lets the next call start undoing.
  if (_plan->empty()) {
    FallBack(state, "the plan ended before the turn", now);
    if (_plan->empty()) return Action::None;
  }
  const Move move = _plan->front();
  // Every move is tested against the present state just before its taps. The first refusal in a
  // turn brings a new search, a second one the fallback; FallBack also sets _replanned, so its own
  // discard is never answered with a search.
  if (const core::Refusal refusal = move.CanApply(state); refusal != core::Refusal::None) {
    if (_replanned) {
      FallBack(state, move.ToString() + " is not allowed: " + std::string(core::RefusalKey(refusal)), now);
    } else {
      // The table's state is not the one the plan was made for: search once more.
      _replanned = true;
      _plan = PlanAfterDraw(state);
      _moveSince = now;
    }
    return Action::None;
  }
  const CardController* selected = table.selection().card();
  if (!selected || selected->card.id != move.cardId) {
    // Attempts count even when no point of the card can be reached. With a limit of 3, three calls
    // try to select it and the fourth gives up.
    if (_selectTaps == MAX_SELECT_TAPS) {
      FallBack(state, "the hand card of " + move.ToString() + " cannot be selected", now);
      return Action::None;
    }
    ++_selectTaps;
    // Restarts the patience for the button, which can be offered only once the card is selected.
    _moveSince = now;
    const bool tapped = table.playerController &&
                        TapCard(table.cards().ById(move.cardId), table.playerController->object());
    return tapped ? Action::SelectedCard : Action::None;
  }
  engine::SceneObject* control = ControlFor(move, table);
  if (!control || !TapElement(*control)) {
    // A missing button may still be growing in. With the last selection tap at 10.0 s, calls
    // before 11.0 s just wait and the first one from then on falls back.
    if (now - _moveSince >= CONTROL_PATIENCE_SECONDS)
      FallBack(state, "the table offers no control for " + move.ToString(), now);
    return Action::None;
  }
  // The move is dropped on the tap, without waiting for its effect; the next move's CanApply test
  // catches a table that did not follow.
  _plan->erase(_plan->begin());
  _selectTaps = 0;
  _moveSince = now;
  return Action::ChangedTable;
}

// Leaves _plan set in both outcomes, which PlayNext relies on when it dereferences it right after
// the call. The counters restart so that the replacement move gets its full number of tries.
void TableDriver::FallBack(const GameState& state, const std::string& reason, double now) {
  _lastFallback = reason;
  zolb::core::Log::Info("Autoplay falls back: " + reason);
  _replanned = true;
  _selectTaps = 0;
  _moveSince = now;
  const std::optional<core::Card> highest = HighestCard(state.CurrentPlayer().cards);
  if (highest && Move::Discard(highest->id).CanApply(state) == core::Refusal::None) {
    _plan = std::vector<Move>{Move::Discard(highest->id)};
    return;
  }
  // The table would not let the turn end: back to its start, then the simplest turn.
  _plan = std::vector<Move>{};
  _undoing = _plainTurn = true;
}

// Follows the order of precedence in Act: an undo hides the draw, and the draw hides the plan.
std::string TableDriver::Intent() const {
  std::string intent;
  if (_undoing) intent = "undoing the turn";
  else if (_draw) intent = _draw->ToString();
  else if (_plan && !_plan->empty()) intent = _plan->front().ToString();
  else intent = "waiting for the local player's turn";
  if (!_lastFallback.empty()) intent += " (last fallback: " + _lastFallback + ")";
  return intent;
}

}  // namespace rummy::autoplay
