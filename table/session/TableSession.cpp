/*
 * Holds one game and changes it in place, telling the record of every step as it happens. Play
 * keeps a copy of the game before each move, Undo puts the newest copy back, and a discard or an
 * abandoned turn empties the copies. Calls that change or close the game need one to be open.
 */
#include "table/session/TableSession.h"

#include <utility>

#include "core/IOUtils.h"
#include "menus/scenes/SavedGame.h"
#include "rules/SavedForm.h"

namespace rummy {

void TableSession::Open(const std::optional<GameState>& handed) {
  _game = handed ? *handed : GameState::NewTestGameState();
  if (handed) _record.Open(*_game);
}

core::Refusal TableSession::Check(const core::Move& move) const {
  if (!LocalPlayerOnTurn()) return core::Refusal::NotLocalPlayersTurn;
  return move.CanApply(*_game);
}

void TableSession::Play(const core::Move& move) {
  GameState copy = zolb::core::IOUtils::Clone(*_game);
  // The copy goes without earned points, so an undo does not bring back points of an earlier step.
  copy.earnedPoints = {};
  _history.push_back(std::move(copy));
  // Noted after the copy is added: a joker given as the turn's third step is kept as 3, and Undo
  // recognises it when three copies are left.
  if (move.kind == core::Move::Kind::BonusJoker) _bonusJokerSteps.push_back(_history.size());
  const DealShuffles dealt(_record.NextShuffles());
  core::ShuffleRecorder shuffles;  // a stock draw may refill the stock
  move.Apply(*_game);
  _record.LocalStep(move, std::move(shuffles.orders));
  _lastMove = move;
}

void TableSession::EndTurn(const core::Card& card) {
  // Saved before the discard, so the stored game and its record both still stand at the local
  // player's turn.
  Save();
  // Named before the discard: `card` may be the hand's own card, which the discard moves.
  const core::Move discard = core::Move::Discard(card.id);
  _lastMove = discard;
  _game->CompleteRound(card);
  _record.LocalStep(discard, {});
  _history.clear();
  _bonusJokerSteps.clear();
}

TableSession::Undone TableSession::Undo() {
  if (!LocalPlayerOnTurn()) return Undone::Nothing;
  _lastMove.reset();
  if (_history.empty()) return Undone::Nothing;
  // Compared before the copy is removed, while the history still has the size noted by Play.
  const bool bonusJoker = !_bonusJokerSteps.empty() && _bonusJokerSteps.back() == _history.size();
  _game = std::move(_history.back());
  _history.pop_back();
  _record.LocalUndo();  // every undo entry stands for one step of the turn
  if (!bonusJoker) return Undone::Move;
  _bonusJokerSteps.pop_back();
  return Undone::BonusJoker;
}

std::size_t TableSession::AbandonTurn() {
  // Counted before the lists are emptied; outside the local player's turn the count is 0.
  const std::size_t jokers = LocalPlayerOnTurn() ? _bonusJokerSteps.size() : 0;
  _bonusJokerSteps.clear();
  _history.clear();
  return jokers;
}

void TableSession::ComputerTurnSearched(int32_t seat, record::Player player, const std::vector<core::Move>& moves,
                                        std::vector<core::CardOrder> shuffles) {
  _record.ComputerTurn(seat, player, moves, std::move(shuffles));
}

void TableSession::ComputerStep(GameState state, std::optional<core::Move> move) {
  _game = std::move(state);
  _lastMove = std::move(move);
}

void TableSession::Save() {
  // The record first, so that the saved game's flush carries it too.
  _record.Store();
  SavedGame::Save(_game ? &*_game : nullptr);
}

const TableSession::GameState& TableSession::CloseRound() {
  {
    // The position is read before the round is finalized, and both objects must live across that
    // call to supply and catch the new deal's shuffles.
    const DealShuffles dealt(_record.NextShuffles());
    core::ShuffleRecorder deal;
    _game->FinalizeGameRound();
    _record.RoundClosed(*_game, std::move(deal.orders));
  }
  _closedGame = *_game;
  return *_game;
}

}  // namespace rummy
