// The game being played on the table and what belongs to it: the undo history of the local
// player's turn, the bonus jokers given in it, the game's record, and when the game is saved
// (at the end of each turn and at each round's end). Every change of the game goes through it
// as a move of the local player, a computer player's step, an undo or a round's end; how any of
// it is shown is the presentation's business (GameController).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "record/GameRecord.h"
#include "rules/GameState.h"
#include "rules/Move.h"
#include "table/session/TableRecord.h"

namespace rummy {

class TableSession {
 public:
  using GameState = core::GameState;

  // Plays `handed` on, with its stored record when there is one; without a game the table
  // shows a test game, which has no record.
  void Open(const std::optional<GameState>& handed);

  // The game; none once its round has been closed.
  const std::optional<GameState>& game() const { return _game; }
  // For what is no move: the hand's order, the points once shown.
  std::optional<GameState>& game() { return _game; }
  bool LocalPlayerOnTurn() const { return _game && _game->playerOnTurn == 0; }
  // A bonus joker reaches the hand: the local player on turn in a round still being played
  // (a round that has just ended deals its cards anew, the joker would be gone with them).
  bool AcceptsJoker() const {
    return LocalPlayerOnTurn() && core::Move::BonusJoker().CanApply(*_game) == core::Refusal::None;
  }

  // ---- the local player's turn ----
  // Why the local player may not make `move` now; Refusal::None when the move is allowed.
  core::Refusal Check(const core::Move& move) const;
  // Makes `move`, which Check allows, after an undo copy. The discard ends the turn instead
  // (EndTurn).
  void Play(const core::Move& move);
  // Ends the local player's turn with `card`, which the caller has checked: the game is saved,
  // the card discarded and the undo history emptied.
  void EndTurn(const core::Card& card);
  // Takes the last move of the turn back, a bonus joker included (it goes back to the
  // reserve). Nothing happens outside the local player's turn or without a move.
  enum class Undone { Nothing, Move, BonusJoker };
  Undone Undo();
  std::size_t historySize() const { return _history.size(); }
  // The move that led to the game as it stands; none after a change that no move caused.
  const std::optional<core::Move>& lastMove() const { return _lastMove; }
  // The turn is lost (the table is left, the run ends): its moves are forgotten, and the count
  // of the bonus jokers given in it is returned, so that they go back to the reserve.
  std::size_t AbandonTurn();

  // ---- the computer players' turns ----
  // Where the shuffles of a computer player's search come from (its thread opens DealShuffles).
  std::optional<DealPosition> NextShuffles() const { return _record.NextShuffles(); }
  void ComputerTurnSearched(int32_t seat, record::Player player, const std::vector<core::Move>& moves,
                            std::vector<core::CardOrder> shuffles);
  // `state`, reached by `move` (none for the turn's first state), is the game now.
  void ComputerStep(GameState state, std::optional<core::Move> move);

  // ---- saving and the round's end ----
  // The saved game, and with it the game's record.
  void Save();
  // Closes the round that a player has ended (its points, the next deal) and records it; the
  // game so closed is closedGame() from now on.
  const GameState& CloseRound();
  // The closed round leaves the table, which has no game from then on.
  void LeaveClosedRound() { _game.reset(); }
  // The game as the last round's end closed it, which the summary shows next; none before.
  const std::optional<GameState>& closedGame() const { return _closedGame; }

 private:
  std::optional<GameState> _game;
  std::vector<GameState> _history;
  // The history sizes right after each bonus joker of the turn, so that its undo is known.
  std::vector<std::size_t> _bonusJokerSteps;
  TableRecord _record;
  std::optional<core::Move> _lastMove;
  std::optional<GameState> _closedGame;
};

}  // namespace rummy
