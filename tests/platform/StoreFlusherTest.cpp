// Flushing the preference store on a worker while the store's own connection goes on writing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <string>

#include "platform/engine/Preferences.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::PreferenceStore;
using testing_support::TemporaryPath;

// The key's value as the database file alone holds it, without the write-ahead log beside it.
std::string InTheFileAlone(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value = "(absent)";
  if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(select) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return value;
}

TEST(StoreFlusher, WritesGoOnWhileFlushesRunAndTheLastFlushLeavesTheLastWriteInTheFile) {
  const std::string path = TemporaryPath("p.sqlite3");
  PreferenceStore store(path);
  std::atomic<int> flushed = 0, failed = 0;
  constexpr int kSaves = 40;
  for (int i = 0; i < kSaves; ++i) {
    ASSERT_TRUE(store.SetString("state", "game " + std::to_string(i)));
    store.SetInt("turns", i);  // reads and writes of the store meanwhile
    EXPECT_EQ(store.GetInt("turns"), i);
    store.FlushLater([&](bool ok) { ++(ok ? flushed : failed); });
  }
  store.WaitForFlushes();
  EXPECT_EQ(flushed, kSaves);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(InTheFileAlone(path, "state"), "game " + std::to_string(kSaves - 1));
}

// The header of the write-ahead log, which a commit that starts the log anew rewrites and syncs.
std::string LogHeader(const std::string& path) {
  std::ifstream log(path + "-wal", std::ios::binary);
  std::string header(32, '\0');
  log.read(header.data(), static_cast<std::streamsize>(header.size()));
  return log ? header : std::string();
}

// The store's own connection writes inside a frame: after a flush its next write goes on in the
// log the flush started, and leaves the sync of a new header to the flush.
TEST(StoreFlusher, TheStoresNextWriteDoesNotStartTheLogAnew) {
  const std::string path = TemporaryPath("p.sqlite3");
  PreferenceStore store(path);
  for (int save = 0; save < 3; ++save) {
    SCOPED_TRACE(save);
    ASSERT_TRUE(store.SetString("state", std::string(6000, static_cast<char>('a' + save))));
    const std::string before = LogHeader(path);
    store.FlushLater(nullptr);
    store.WaitForFlushes();
    const std::string started = LogHeader(path);
    ASSERT_FALSE(started.empty());
    EXPECT_NE(started, before);
    ASSERT_TRUE(store.SetInt("turns", save));
    EXPECT_EQ(LogHeader(path), started);
  }
}

TEST(StoreFlusher, ClosingTheStoreWaitsForItsFlushes) {
  const std::string path = TemporaryPath("p.sqlite3");
  std::atomic<bool> answered = false;
  {
    PreferenceStore store(path);
    store.SetString("state", "QUJD");
    store.FlushLater([&](bool) { answered = true; });
  }
  EXPECT_TRUE(answered);
  EXPECT_EQ(InTheFileAlone(path, "state"), "QUJD");
}

}  // namespace
