/*
 * Keeps the record of the game in progress under one preference key and the finished ones as a
 * JSON array under another. A new game's record is stored as soon as it is dealt. LoadFor gives
 * the record back only when it fits the game, and Finish appends the final one to the array and
 * clears the key in progress. Writes that the store refuses are logged here and not reported to
 * the caller.
 */
#include "menus/scenes/GameRecordStore.h"

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "platform/engine/Preferences.h"
#include "record/GameRecordJson.h"
#include "record/GameRecorder.h"
#include "record/ServerDeal.h"

namespace rummy {

using zolb::core::Log;

core::GameState GameRecordStore::DealNewGame(int32_t players, std::optional<uint64_t> deal) {
  std::optional<core::SeededShuffles> dealShuffles;
  if (deal) dealShuffles.emplace(*deal);
  core::ShuffleRecorder shuffles;
  core::GameState game = deal ? record::DealServerGame(players, *deal, *dealShuffles) : core::GameState::NewGameState(players);
  record::GameRecord fresh;
  fresh.players = players;
  fresh.deal = deal;
  record::GameRecorder recorder(std::move(fresh));
  recorder.Dealt(game, std::move(shuffles.orders));
  Save(recorder.record());
  return game;
}

void GameRecordStore::Save(const record::GameRecord& record) {
  if (!engine::PlayerPrefs::SetString(KEY, record::WriteRecord(record))) Log::Warning("Game record not stored");
}

std::optional<record::GameRecord> GameRecordStore::LoadFor(const core::GameState& game) {
  if (!engine::PlayerPrefs::HasKey(KEY)) return std::nullopt;
  record::ReadResult read = record::ReadRecord(engine::PlayerPrefs::GetString(KEY));
  if (!read.record) {
    Log::Warning("Game record cannot be read, removed: " + read.error);
    Delete();
    return std::nullopt;
  }
  // The record holds one deal more than the rounds scored, since the current round is already
  // dealt: two roundPoints call for three deals. A record that has ended or counts other players
  // is refused too, but stays stored.
  const std::size_t rounds = game.players.empty() ? 0 : game.players[0].roundPoints.size();
  if (read.record->end || read.record->deals.size() != rounds + 1 ||
      read.record->players != static_cast<int32_t>(game.players.size())) {
    Log::Info("The game has no record of its own");
    return std::nullopt;
  }
  return std::move(read.record);
}

void GameRecordStore::Finish(const record::GameRecord& record) {
  std::vector<std::string> finished = Finished();
  finished.push_back(record::WriteRecord(record));
  // With 21 texts the erased range is just the first, which leaves the newest 20.
  if (finished.size() > MAX_FINISHED) finished.erase(finished.begin(), finished.end() - MAX_FINISHED);
  if (!engine::PlayerPrefs::SetString(FINISHED_KEY, nlohmann::json(finished).dump()))
    Log::Warning("Finished game record not stored");
  Delete();
}

void GameRecordStore::Delete() { engine::PlayerPrefs::DeleteKey(KEY); }

void GameRecordStore::SetAside() {
  if (!engine::PlayerPrefs::HasKey(KEY)) return;
  // The key goes only once its copy is stored, so a refused copy leaves the record where it was.
  if (!engine::PlayerPrefs::SetString(UNREADABLE_KEY, engine::PlayerPrefs::GetString(KEY))) {
    Log::Warning("Game record of the unreadable saved game cannot be kept aside");
    return;
  }
  Delete();
}

std::vector<std::string> GameRecordStore::Finished() {
  const std::string text = engine::PlayerPrefs::GetString(FINISHED_KEY, "[]");
  // With exceptions turned off, bad text parses to a discarded value, which is no array and so
  // ends in the empty list below.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    Log::Warning("Finished game records cannot be read, started anew");
    return {};
  }
  std::vector<std::string> records;
  for (const auto& entry : list) {
    if (entry.is_string()) records.push_back(entry.get<std::string>());
  }
  return records;
}

}  // namespace rummy
