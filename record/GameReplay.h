// Plays a game record again with the rules and the computer players: the deals from their
// recorded shuffles, a person's steps through Move (each must be allowed where it stands), a
// computer player's turn by that player itself (its moves must be exactly the recorded ones),
// and every round's scores and the game's totals compared with the record's. The first step
// that does not replay stops the replay with its round, turn and reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/GameRecord.h"

namespace rummy::record {

struct ReplayResult {
  bool ok = false;
  // Where and why a record that does not replay was refused; round and turn as the record
  // numbers them (the turn counted from 0 within the game, -1 before the first turn).
  int32_t round = 1;
  int32_t turn = -1;
  std::string reason;
  // The game as far as it was played.
  int32_t rounds = 0;  // rounds finished
  std::vector<int32_t> totals;
  std::optional<int32_t> winner;  // none for a game not played to its end
};

ReplayResult ReplayRecord(const GameRecord& record);

}  // namespace rummy::record
