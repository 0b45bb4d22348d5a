// The record of the game played on the table (see docs/game-record.md): the table tells it the
// local player's steps, the undos, the computer players' turns and the round ends, and it is
// stored whenever the saved game is, so that the two always describe the same game. The
// demonstration game and a game saved by an earlier version have no record and are played on
// without one.
#pragma once

#include <optional>
#include <vector>

#include "record/GameRecorder.h"
#include "rules/GameState.h"

namespace rummy {

class TableRecord {
 public:
  // Takes up the stored record of `game` when there is one.
  void Open(const core::GameState& game);
  bool open() const { return _recorder.has_value(); }

  void LocalStep(const core::Move& move, std::vector<core::CardOrder> shuffles);
  // The last step of the local player's turn taken back.
  void LocalUndo();
  void ComputerTurn(int32_t seat, record::Player player, const std::vector<core::Move>& moves,
                    std::vector<core::CardOrder> shuffles);
  // `game` after its round end, which `shuffles` dealt anew.
  void RoundClosed(const core::GameState& game, std::vector<core::CardOrder> shuffles);
  // With the saved game: the record of a game in progress is stored, a finished one moves to
  // the finished records.
  void Store();

 private:
  std::optional<record::GameRecorder> _recorder;
};

}  // namespace rummy
