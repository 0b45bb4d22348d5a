// Follows the game on the table frame by frame, whoever moves: the states that the computer
// turn driver shows one by one (each replaces the table's state object), the local player's
// draw and turn end, and the rounds; a draw is told by the move that the table made last.
// From these it keeps the place of each shown state in the run (game, round, turn, step) and
// the stall count: turns since anybody drew from the stock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/sim/GameRunner.h"
#include "rules/GameState.h"
#include "rules/Move.h"

namespace rummy::autoplay {

class TurnWatcher {
 public:
  using StateShown = std::function<void(const sim::TurnPlace&, const core::GameState&)>;

  // `onComputerState` gets every state shown during computer turns, once each.
  explicit TurnWatcher(StateShown onComputerState) : _onComputerState(std::move(onComputerState)) {}

  // What the table shows in one frame.
  struct TableView {
    const void* table = nullptr;  // the game table of the scene; none outside the game scene
    const core::GameState* state = nullptr;  // none when there is no game on it
    bool computerTurnRunning = false;
    const core::Move* lastMove = nullptr;  // the move that led to the state, if one did
  };

  // Looks at the table in this frame; `game` is the index of the game being played.
  void Observe(const TableView& view, int32_t game);

  // Nobody has drawn from the stock for two rounds of turns: the local player should, so
  // that players who only take the discard pile do not pass it around for ever.
  bool StallToBreak() const;
  int32_t turnsWithoutStockDraw() const { return _turnsWithoutStockDraw; }

 private:
  void ComputerState(const core::GameState& state, const core::Move* lastMove);
  void LocalState(const core::GameState& state, const core::Move* lastMove);
  void EndTurn(bool drewFromStock);

  StateShown _onComputerState;
  const void* _table = nullptr;
  const void* _shownState = nullptr;  // identifies the table's state object
  sim::TurnPlace _place;
  int32_t _players = 0;
  std::size_t _roundsPlayed = 0;
  int32_t _turnsWithoutStockDraw = 0;
  // A computer turn is being shown, and whether it began with a stock draw.
  bool _inComputerTurn = false;
  bool _chainDrewFromStock = false;
  // The local player's turn was seen before its draw, and the draw once it is made.
  bool _localTurnBegun = false;
  std::optional<bool> _localDrewFromStock;
  int32_t _lastPlayerOnTurn = -1;
};

}  // namespace rummy::autoplay
