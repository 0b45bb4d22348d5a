// The record of the game played on the table (see docs/game-record.md): the table tells it the
// local player's steps, the undos, the computer players' turns and the round ends, and it is
// stored whenever the saved game is, so that the two always describe the same game. The
// demonstration game and a game saved by an earlier version have no record and are played on
// without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "record/GameRecorder.h"
#include "rules/CardShuffles.h"
#include "rules/GameState.h"

namespace rummy {

// Where the game's next shuffles come from when a rank server dealt it: its deal, and the
// shuffles it has made (those on record), so that the next one is the deal's next.
struct DealPosition {
  uint64_t deal = 0;
  std::size_t made = 0;
};

// While it lives on a thread, that thread's shuffles are the deal's from `at` on (a game dealt
// on the device, `at` none, shuffles at random as before). Made beside each ShuffleRecorder
// of the game's record, and only there: a shuffle that the record leaves out (a hint's search)
// must not take one of the deal's.
class DealShuffles {
 public:
  explicit DealShuffles(const std::optional<DealPosition>& at) {
    if (at) _seeded.emplace(at->deal, at->made);
  }

 private:
  std::optional<core::SeededShuffles> _seeded;
};

class TableRecord {
 public:
  // Takes up the stored record of `game` when there is one.
  void Open(const core::GameState& game);
  bool open() const { return _recorder.has_value(); }
  // None for a game that no rank server dealt, or without a record.
  std::optional<DealPosition> NextShuffles() const;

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
