// The local player's turn on the game table, carried out control by control: the pile to
// draw from, then for each planned move a tap on the hand card and a tap on the button that the
// table offers for it. The plan comes from the computer's search (TurnPlanner). When a move's
// control is not offered as expected, the turn falls back to what always works: discarding
// the highest card, or, when the table would not let the turn end, undoing the turn and
// playing it as draw-and-discard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/GameState.h"
#include "rules/Move.h"

namespace rummy {
class GameController;
}

namespace rummy::autoplay {

class TurnWatcher;

class TableDriver {
 public:
  enum class Action { None, SelectedCard, ChangedTable };

  // Seconds to wait after each kind of tap: a selection raises the card (0.1 s) and grows
  // the offered buttons (0.15 s); a change of the table moves cards for 0.4 s.
  static constexpr double SELECT_SECONDS = 0.25;
  static constexpr double TABLE_SECONDS = 0.5;
  // How long an expected button may take to be offered before the plan is given up.
  static constexpr double CONTROL_PATIENCE_SECONDS = 1.0;
  static constexpr int MAX_SELECT_TAPS = 3;

  explicit TableDriver(const TurnWatcher& watcher) : _watcher(watcher) {}

  // At most one tap on the table when the local player may act; `now` is the frame clock.
  Action Act(GameController& table, double now);
  // What the driver is about to do, for the report of a run that got stuck.
  std::string Intent() const;

 private:
  Action Draw(const core::GameState& state);
  Action PlayNext(GameController& table, double now);
  void FallBack(const core::GameState& state, const std::string& reason, double now);

  const TurnWatcher& _watcher;
  const GameController* _table = nullptr;
  // The draw chosen for this turn; none until chosen.
  std::optional<core::Move> _draw;
  // The moves left in this turn after the draw; none until planned.
  std::optional<std::vector<core::Move>> _plan;
  bool _replanned = false;
  // Taps on the current move's card so far, and since when the move has been waiting.
  int _selectTaps = 0;
  double _moveSince = 0;
  // Undoing the turn to its start, then drawing from the stock and discarding at once.
  bool _undoing = false;
  bool _plainTurn = false;
  std::string _lastFallback;
};

}  // namespace rummy::autoplay
