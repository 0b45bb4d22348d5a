// The embedded store on its own: folding the report log into the snapshot (with tiny
// thresholds, so that folds happen every few batches), and files left by a stop at any moment.
#include "server/SqliteStore.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "tests/server/ServerTestSupport.h"

namespace rummy::rank {
namespace {

using rank_test::TempDir;

// What every answer must be, from a plain map of the latest reports.
Rank Expected(const std::map<int32_t, int32_t>& latest, int32_t points) {
  Rank r{0, 0, static_cast<int64_t>(latest.size())};
  int64_t next = -1;
  for (const auto& [client, p] : latest)
    if (p > points) {
      ++r.place;
      if (next < 0 || p < next) next = p;
    }
  r.pointsForUpgrade = next < 0 ? 0 : next - points;
  return r;
}

SqliteTuning Tiny() {
  SqliteTuning t;
  t.minLogRows = 5;
  t.stepRows = 3;
  t.stepSeconds = 0;  // one step per batch: the fold spans many batches
  return t;
}

TEST(SqliteStore, AnswersStayRightThroughFoldsAndReopenings) {
  TempDir dir;
  const std::string path = dir.File("rank.sqlite3");
  std::map<int32_t, int32_t> latest;
  std::mt19937 random(3);
  auto store = std::make_unique<SqliteStore>(path, Tiny());
  bool sawFold = false;
  for (int round = 0; round < 300; ++round) {
    std::vector<Report> batch;
    for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i)
      batch.push_back(Report{static_cast<int32_t>(1 + random() % 40), static_cast<int32_t>(random() % 100)});
    std::vector<Answer> answers(batch.size());
    store->RecordAndRank(batch, answers);
    for (size_t i = 0; i < batch.size(); ++i) {
      latest[batch[i].client] = batch[i].points;
      ASSERT_TRUE(answers[i].ok);
      ASSERT_EQ(answers[i].rank, Expected(latest, batch[i].points)) << "round " << round;
    }
    sawFold |= store->Folding();
    // Now and then the store goes away mid-way (as a kill would leave the file: every
    // transaction is committed or not) and a new one opens the file.
    if (round % 37 == 36) {
      store.reset();
      store = std::make_unique<SqliteStore>(path, Tiny());
      ASSERT_EQ(store->Count(), static_cast<int64_t>(latest.size()));
    }
  }
  EXPECT_TRUE(sawFold);
  EXPECT_LT(store->LogRows(), 200);  // folded, not growing
}

TEST(SqliteStore, ASecondStoreOnTheSameFileIsRefused) {
  TempDir dir;
  SqliteStore first(dir.File("rank.sqlite3"));
  EXPECT_THROW(SqliteStore second(dir.File("rank.sqlite3")), std::runtime_error);
}

TEST(SqliteStore, SeedingFillsTheSnapshot) {
  TempDir dir;
  SqliteStore::Seed(dir.File("rank.sqlite3"), 1000, 1, 100);
  SqliteStore store(dir.File("rank.sqlite3"));
  EXPECT_EQ(store.Count(), 1000);
  EXPECT_EQ(store.LogRows(), 0);
}

TEST(SqliteStore, TheDefaultFileIsInTheUsersDataFolder) {
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(SqliteStore::DefaultPath(), "/data/home/rummy/rank-server.sqlite3");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(SqliteStore::DefaultPath(), "/home/player/.local/share/rummy/rank-server.sqlite3");
}

}  // namespace
}  // namespace rummy::rank
