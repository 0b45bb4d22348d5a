#include "app/autoplay/TurnWatcher.h"

namespace rummy::autoplay {

using core::GameState;

namespace {

bool IsStockDraw(const core::Move* move) { return move && move->kind == core::Move::Kind::TakeStock; }

}  // namespace

bool TurnWatcher::StallToBreak() const { return _players > 0 && _turnsWithoutStockDraw >= 2 * _players; }

void TurnWatcher::Observe(const TableView& view, int32_t game) {
  if (game != _place.game) {
    _place = {};
    _place.game = game;
  }
  if (!view.table || !view.state) return;
  const GameState& state = *view.state;
  _players = static_cast<int32_t>(state.players.size());
  const std::size_t roundsPlayed = state.players[0].roundPoints.size();
  if (roundsPlayed != _roundsPlayed || view.table != _table) {
    // A new round, or a round resumed on a new table: no turn is under way.
    if (roundsPlayed != _roundsPlayed) _turnsWithoutStockDraw = 0;
    _roundsPlayed = roundsPlayed;
    _place.round = static_cast<int32_t>(roundsPlayed) + 1;
    _table = view.table;
    _inComputerTurn = false;
    _localTurnBegun = false;
    _localDrewFromStock.reset();
  }
  // The driver moves each state of a turn into the table: a new object, with new lists.
  const void* shown = state.players.data();
  const bool replaced = shown != _shownState;
  _shownState = shown;
  if (view.computerTurnRunning) {
    if (replaced) ComputerState(state, view.lastMove);
  } else {
    LocalState(state, view.lastMove);
  }
  _lastPlayerOnTurn = state.playerOnTurn;
}

void TurnWatcher::ComputerState(const GameState& state, const core::Move* lastMove) {
  if (!_inComputerTurn) {
    _place.step = 0;
    _inComputerTurn = true;
  } else {
    ++_place.step;
  }
  _place.breaksStall = false;
  if (_onComputerState) _onComputerState(_place, state);
  if (_place.step == 1) _chainDrewFromStock = IsStockDraw(lastMove);
  // The turn is over with the discard (the next player on turn, no card taken) or when the
  // player has gone out.
  if (_place.step > 0 && (!state.currentPlayerHasCardTaken || state.IsRoundOver())) {
    _inComputerTurn = false;
    EndTurn(_chainDrewFromStock);
  }
}

void TurnWatcher::LocalState(const GameState& state, const core::Move* lastMove) {
  if (state.playerOnTurn == 0) {
    if (!state.currentPlayerHasCardTaken) {
      _localTurnBegun = true;
      _localDrewFromStock.reset();
    } else if (_localTurnBegun && !_localDrewFromStock) {
      _localDrewFromStock = IsStockDraw(lastMove);
    }
    if (state.RoundWinnerPlayerIndex() == 0 && _localDrewFromStock) {
      EndTurn(*_localDrewFromStock);
      _localDrewFromStock.reset();
    }
  } else if (_lastPlayerOnTurn == 0 && _localDrewFromStock) {
    EndTurn(*_localDrewFromStock);
    _localDrewFromStock.reset();
  }
}

void TurnWatcher::EndTurn(bool drewFromStock) {
  _turnsWithoutStockDraw = drewFromStock ? 0 : _turnsWithoutStockDraw + 1;
  ++_place.turn;
}

}  // namespace rummy::autoplay
