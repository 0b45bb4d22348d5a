// The embedded store on its own: folding the report log into the snapshot (with tiny
// thresholds, so that folds happen every few batches), and files left by a stop at any moment.
#include "server/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>

#include "core/LogCapture.h"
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

TEST(SqliteStore, AFileWithTablesOfAnothersIsLeftAsItWas) {
  TempDir dir;
  const std::string path = dir.File("notes.sqlite3");
  sqlite3* foreign = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &foreign), SQLITE_OK);
  sqlite3_exec(foreign, "CREATE TABLE notes (text); INSERT INTO notes VALUES ('keep')", nullptr, nullptr, nullptr);
  try {
    SqliteStore store(path);
    ADD_FAILURE() << "a file of another's was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("holds tables of something else (notes)"), std::string::npos) << e.what();
  }
  sqlite3_stmt* tables = nullptr;
  sqlite3_prepare_v2(foreign, "SELECT group_concat(name) FROM sqlite_master", -1, &tables, nullptr);
  ASSERT_EQ(sqlite3_step(tables), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)), "notes");  // none of ours added
  sqlite3_finalize(tables);
  sqlite3_close(foreign);

  // Our own file, reopened, and a new one are taken.
  { SqliteStore fresh(dir.File("rank.sqlite3")); }
  EXPECT_NO_THROW(SqliteStore again(dir.File("rank.sqlite3")));
}

TEST(SqliteStore, AFullDatabaseIsLoggedAsFullAndAnswersNothing) {
  TempDir dir;
  zolb::core::LogCapture log;
  SqliteTuning tuning;
  tuning.maxPages = 40;  // 1 KB pages: the schema and a few batches
  SqliteStore store(dir.File("rank.sqlite3"), tuning);
  bool failed = false;
  for (int32_t batch = 0; batch < 200 && !failed; ++batch) {
    std::vector<Report> reports;
    for (int32_t i = 1; i <= 50; ++i) reports.push_back(Report{batch * 50 + i, i});
    std::vector<Answer> answers(reports.size());
    store.RecordAndRank(reports, answers);
    failed = !answers.front().ok;
    for (const Answer& answer : answers) EXPECT_EQ(answer.ok, !failed);
  }
  ASSERT_TRUE(failed) << "the file never filled";
  std::string logged;
  for (const auto& line : log.Lines()) logged += line.text + "\n";
  EXPECT_NE(logged.find("SQLITE_FULL"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("no transaction is active"), std::string::npos) << logged;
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
