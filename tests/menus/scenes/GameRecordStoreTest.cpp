// The records of the games in the preference store: the game in progress's beside the saved
// game, the finished ones in a bounded list.
#include <gtest/gtest.h>

#include "menus/scenes/GameRecordStore.h"
#include "menus/scenes/SavedGame.h"
#include "record/GameRecordJson.h"
#include "record/GameReplay.h"
#include "tests/platform/TestWorld.h"

namespace rummy {
namespace {

using engine::PlayerPrefs;
using testing_support::TestWorld;

// LoadFor hands out the stored record only when it fits the game passed in. Here the record has
// three players and no finished round, so a two-player game and a game with one round's points
// both get nothing. A mismatch does not delete the record.
TEST(GameRecordStore, ANewGameIsStoredWithItsDealAndBelongsToThatGameOnly) {
  TestWorld test;
  const core::GameState game = GameRecordStore::DealNewGame(3);
  const auto stored = GameRecordStore::LoadFor(game);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->players, 3);
  ASSERT_EQ(stored->deals.size(), 1u);
  EXPECT_EQ(stored->deals[0].shuffles.size(), 2u);
  EXPECT_TRUE(record::ReplayRecord(*stored).ok);

  EXPECT_FALSE(GameRecordStore::LoadFor(core::GameState::NewGameState(2))) << "another number of players";
  core::GameState later = game;
  later.players[0].roundPoints.push_back(10);
  EXPECT_FALSE(GameRecordStore::LoadFor(later)) << "a round that the record does not hold";
  EXPECT_TRUE(PlayerPrefs::HasKey(GameRecordStore::KEY)) << "a record of another game stays";
}

TEST(GameRecordStore, AnUnreadableRecordIsLoggedAndRemoved) {
  TestWorld test;
  // Well-formed JSON whose player count of 9 is outside 2 to 4, so it is the range check that
  // rejects it.
  PlayerPrefs::SetString(GameRecordStore::KEY, "{\"rummy_record\":1,\"players\":9}");
  EXPECT_FALSE(GameRecordStore::LoadFor(core::GameState::NewGameState(2)));
  EXPECT_FALSE(PlayerPrefs::HasKey(GameRecordStore::KEY));
  EXPECT_EQ(test.log.Count("Game record cannot be read, removed: line 1: \"players\" is not 2 to 4"), 1);
}

TEST(GameRecordStore, KeepsTheLastFinishedRecordsOldestFirst) {
  TestWorld test;
  // Stores games 0 to MAX_FINISHED + 2, three more than fit. Games 0, 1 and 2 drop out, leaving 3
  // at the front and MAX_FINISHED + 2 at the back.
  for (std::size_t i = 0; i < GameRecordStore::MAX_FINISHED + 3; ++i) {
    record::GameRecord finished;
    finished.game = static_cast<int32_t>(i);
    finished.end = record::GameEnd{{1, 2}, 1};
    GameRecordStore::Finish(finished);
  }
  const std::vector<std::string> kept = GameRecordStore::Finished();
  ASSERT_EQ(kept.size(), GameRecordStore::MAX_FINISHED);
  EXPECT_EQ(record::ReadRecord(kept.front()).record->game, 3);
  EXPECT_EQ(record::ReadRecord(kept.back()).record->game, static_cast<int32_t>(GameRecordStore::MAX_FINISHED) + 2);
  EXPECT_FALSE(PlayerPrefs::HasKey(GameRecordStore::KEY));
}

// The record goes where its saved game goes: kept aside with an unreadable one, deleted with it.
TEST(GameRecordStore, FollowsItsSavedGameAsideAndAway) {
  TestWorld test;
  GameRecordStore::DealNewGame(2);
  const std::string text = PlayerPrefs::GetString(GameRecordStore::KEY);
  // Spoils only the saved game; the record itself is still readable and must be moved with its
  // text unchanged.
  PlayerPrefs::SetString(SavedGame::KEY, "not base64 at all!");
  EXPECT_FALSE(SavedGame::Load());
  EXPECT_FALSE(PlayerPrefs::HasKey(GameRecordStore::KEY));
  EXPECT_EQ(PlayerPrefs::GetString(GameRecordStore::UNREADABLE_KEY), text);

  // Deals again because the first record has been moved away; without a new one the last check
  // would hold even if Delete left records alone.
  GameRecordStore::DealNewGame(2);
  SavedGame::Delete();
  EXPECT_FALSE(PlayerPrefs::HasKey(GameRecordStore::KEY));
}

}  // namespace
}  // namespace rummy
