// Builds the record of a game while it is played: the table and the simulator tell it each
// deal, each computer player's turn, each step of a person's turn (undo included) and each
// round's end, with the orders that the shuffles on the way gave (see rules/CardShuffles.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "record/GameRecord.h"
#include "rules/GameState.h"

namespace rummy::record {

class GameRecorder {
 public:
  GameRecorder(int32_t players, std::optional<uint64_t> seed);
  // Goes on with a record read back, for a game resumed from its saved form.
  explicit GameRecorder(GameRecord record);

  // A round dealt: `state` as it was dealt (its generator is recorded), `shuffles` the orders
  // of the shuffles that dealt it.
  void Dealt(const core::GameState& state, std::vector<core::CardOrder> shuffles);
  // A computer player's whole turn, as the player returned it.
  void ComputerTurn(int32_t seat, Player player, bool stockOnly, const std::vector<core::Move>& moves,
                    std::vector<core::CardOrder> shuffles);
  // A step of a person's turn; the first step after a discard or a computer turn begins a
  // new turn.
  void PersonStep(int32_t seat, const core::Move& move, std::vector<core::CardOrder> shuffles);
  // The undo of the last step of the person's turn.
  void PersonUndo();
  // A closed round: `state` after the round end, with every player's score of it, and the
  // next round as dealt by the shuffles of the round end; after the last round, the game's
  // end instead (the hand it deals is never played).
  void RoundClosed(const core::GameState& state, std::vector<core::CardOrder> shuffles);

  const GameRecord& record() const { return _record; }

 private:
  Turn* OpenPersonTurn(int32_t seat);
  Turn& NewTurn(int32_t seat, Player player);
  int32_t Round() const { return _record.deals.empty() ? 1 : _record.deals.back().round; }

  GameRecord _record;
};

}  // namespace rummy::record
