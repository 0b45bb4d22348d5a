// The records of the games (see docs/game-record.md) in the preference store: the record of the
// game in progress under "record", beside the saved game and written whenever it is, and the
// records of the last finished games under "records" (a JSON array of record texts, oldest
// first, at most MAX_FINISHED), which the world-rank client sends on. A game without its deal
// on record (one saved by an earlier version) is played on without a record.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "record/GameRecord.h"
#include "rules/GameState.h"

namespace rummy {

class GameRecordStore {
 public:
  static constexpr const char* KEY = "record";
  static constexpr const char* FINISHED_KEY = "records";
  static constexpr std::size_t MAX_FINISHED = 20;
  // Where the record of a saved game that cannot be read is kept, beside it (the last one only).
  static constexpr const char* UNREADABLE_KEY = "record.unreadable";

  // A new game for `players`, dealt with its shuffles on record, by a rank server's `deal` when
  // there is one (its record names the deal); its record is stored.
  static core::GameState DealNewGame(int32_t players, std::optional<uint64_t> deal = std::nullopt);
  // Stores the record of the game in progress; flushed with the saved game.
  static void Save(const record::GameRecord& record);
  // The record of the game in progress when it belongs to `game` (as many rounds played as
  // the game has); none otherwise. A record that cannot be read is logged and removed.
  static std::optional<record::GameRecord> LoadFor(const core::GameState& game);
  // The game is over: its record moves to the finished ones, the oldest beyond MAX_FINISHED
  // dropped.
  static void Finish(const record::GameRecord& record);
  // The saved game is deleted, or kept aside as unreadable: its record goes, or is kept aside
  // with it.
  static void Delete();
  static void SetAside();
  // The finished records' texts, oldest first.
  static std::vector<std::string> Finished();
};

}  // namespace rummy
