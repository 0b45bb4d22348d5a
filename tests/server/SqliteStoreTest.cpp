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

Report Registration(int32_t client, const zolb::core::RankKey& key) {
  Report r{client, 0, RequestKind::Registration};
  r.proof = key;
  return r;
}

Report Proven(int32_t client, int32_t points, int32_t sequence, const zolb::core::RankKey& key) {
  Report r{client, points, RequestKind::ProvenReport, sequence};
  r.proof = zolb::core::RankReportProof(key, client, points, sequence);
  return r;
}

Verdict One(SqliteStore& store, const Report& request) {
  Answer answer;
  store.RecordAndRank(std::span(&request, 1), std::span(&answer, 1));
  EXPECT_TRUE(answer.ok);
  return answer.verdict;
}

// The key and the last report number survive folds and reopenings, so a copied report stays
// refused; a batch sees its own earlier registration.
TEST(SqliteStore, KeysAndReportNumbersSurviveFoldsAndReopenings) {
  TempDir dir;
  const std::string path = dir.File("rank.sqlite3");
  zolb::core::RankKey key{};
  key[0] = 7;
  auto store = std::make_unique<SqliteStore>(path, Tiny());
  const Report batch[] = {Registration(1, key), Proven(1, 10, 1, key), Proven(1, 11, 1, key)};
  Answer answers[3];
  store->RecordAndRank(batch, answers);
  EXPECT_EQ(answers[0].verdict, Verdict::Registered);
  EXPECT_EQ(answers[1].verdict, Verdict::Ranked);
  EXPECT_EQ(answers[2].verdict, Verdict::Replayed);
  bool sawFold = false;
  for (int32_t sequence = 2; sequence <= 60; ++sequence) {
    ASSERT_EQ(One(*store, Proven(1, sequence, sequence, key)), Verdict::Ranked);
    One(*store, Report{100 + sequence, sequence});  // plain reports of others fill the log
    sawFold = sawFold || store->Folding();
    if (sequence % 20 == 0) {
      store.reset();
      store = std::make_unique<SqliteStore>(path, Tiny());
    }
  }
  EXPECT_TRUE(sawFold);
  store.reset();
  store = std::make_unique<SqliteStore>(path, Tiny());
  EXPECT_EQ(One(*store, Proven(1, 60, 60, key)), Verdict::Replayed);
  EXPECT_EQ(One(*store, Report{1, 99}), Verdict::NeedsProof);
  EXPECT_EQ(One(*store, Registration(1, zolb::core::RankKey{})), Verdict::NumberTaken);
  EXPECT_EQ(One(*store, Proven(1, 61, 61, key)), Verdict::Ranked);
}

// A file of the first version (before keys) is brought up to date and keeps its ranking.
TEST(SqliteStore, AFileWithoutKeysIsMigratedAndKeepsItsPoints) {
  TempDir dir;
  const std::string path = dir.File("rank.sqlite3");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE installations0 (client INTEGER PRIMARY KEY, points INTEGER NOT NULL);"
                         "CREATE TABLE installations1 (client INTEGER PRIMARY KEY, points INTEGER NOT NULL);"
                         "CREATE TABLE reports0 (seq INTEGER PRIMARY KEY, client INTEGER NOT NULL, points INTEGER NOT NULL);"
                         "CREATE TABLE reports1 (seq INTEGER PRIMARY KEY, client INTEGER NOT NULL, points INTEGER NOT NULL);"
                         "CREATE TABLE state (id INTEGER PRIMARY KEY, snapshot_seq INTEGER NOT NULL, snapshot_table INTEGER NOT NULL);"
                         "INSERT INTO state VALUES (1, 0, 0); INSERT INTO installations0 VALUES (5, 500);"
                         "INSERT INTO reports0 VALUES (1, 6, 600); PRAGMA user_version=1;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  SqliteStore store(path);
  EXPECT_EQ(store.Count(), 2);
  zolb::core::RankKey key{};
  EXPECT_EQ(One(store, Registration(5, key)), Verdict::Registered);
  Answer answer;
  const Report report = Proven(5, 550, 1, key);
  store.RecordAndRank(std::span(&report, 1), std::span(&answer, 1));
  EXPECT_EQ(answer.verdict, Verdict::Ranked);
  EXPECT_EQ(answer.rank, (Rank{1, 50, 2}));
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
