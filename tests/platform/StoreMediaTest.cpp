// The preference store on a disk that is full and in a folder that is read-only: neither is a
// damaged store. Nothing is renamed, the file stays as it was, the run goes on from memory and
// the store has the trouble to tell.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/LogCapture.h"
#include "platform/engine/Preferences.h"
#include "tests/platform/ScratchMount.h"

namespace {

using engine::PreferenceStore;
using testing_support::FolderContents;
using testing_support::ScratchMount;

// Lines anywhere in which `part` stands.
int Mentions(const zolb::core::LogCapture& log, const std::string& part) {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.text.find(part) != std::string::npos;
  return count;
}

void ExpectNotKeptAndNotDamaged(PreferenceStore& store, const zolb::core::LogCapture& log) {
  EXPECT_EQ(Mentions(log, "damaged"), 0);
  EXPECT_EQ(Mentions(log, "set aside"), 0);
  // The run goes on: what it changes is there until its end, and only that far.
  EXPECT_TRUE(store.SetInt("games_started", 9));
  EXPECT_EQ(store.GetInt("games_started"), 9);
  EXPECT_FALSE(store.Flush());
  bool answered = false, flushed = true;
  store.FlushLater([&](bool ok) {
    answered = true;
    flushed = ok;
  });
  EXPECT_TRUE(answered);  // at once: there is no file to wait for
  EXPECT_FALSE(flushed);
  const auto trouble = store.TakeTrouble();
  ASSERT_TRUE(trouble.has_value());
  EXPECT_TRUE(trouble->notKept);
  EXPECT_EQ(trouble->setAsideAs, "");
  EXPECT_EQ(store.TakeTrouble(), std::nullopt);  // told once
}

class StoreMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    mount = ScratchMount::Make(256 * 1024, why);
    if (!mount) GTEST_SKIP() << why;
    path = mount->File("prefs.sqlite3");
  }
  // A store that holds a few settings, closed as at the end of a run.
  void WriteStore() {
    PreferenceStore store(path);
    store.SetInt("bonus", 5);
    store.SetString("state", "QUJD");
    store.Flush();
  }

  std::unique_ptr<ScratchMount> mount;
  std::string path;
};

TEST_F(StoreMedia, AStoreThatCannotBeCreatedOnAFullDiskIsNotSetAside) {
  mount->Fill();
  zolb::core::LogCapture log;
  PreferenceStore store(path);
  EXPECT_EQ(log.Count("Preference store " + path + " cannot be written (database or disk is full)"), 1);
  ExpectNotKeptAndNotDamaged(store, log);
  for (const auto& [name, bytes] : FolderContents(mount->dir())) EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
}

TEST_F(StoreMedia, AStoreOnADiskThatIsFullAtTheStartIsPlayedFromAndLeftAsItWas) {
  WriteStore();
  mount->Fill();
  const auto before = FolderContents(mount->dir());
  zolb::core::LogCapture log;
  {
    PreferenceStore store(path);
    EXPECT_EQ(store.GetInt("bonus"), 5);
    EXPECT_EQ(store.GetString("state"), "QUJD");
    EXPECT_EQ(Mentions(log, "cannot be written (disk I/O error): playing from a copy in memory; settings and saves are not kept"), 1);
    ExpectNotKeptAndNotDamaged(store, log);
  }
  // SQLite may leave an empty index file of its own beside the store; the store is untouched.
  auto after = FolderContents(mount->dir());
  EXPECT_EQ(after.at("prefs.sqlite3"), before.at("prefs.sqlite3"));
}

// A write that reached the log before the disk filled up cannot be copied into the file: the
// flush says so, and the write stays readable from the log.
TEST_F(StoreMedia, AFlushInTheBackgroundThatFindsTheDiskFullFailsAndSaysSo) {
  PreferenceStore store(path);
  const std::string game(48 * 1024, 'G');
  ASSERT_TRUE(store.SetString("state", game));
  mount->Fill();
  zolb::core::LogCapture log;
  std::atomic<int> answers = 0;
  std::atomic<bool> flushed = true;
  store.FlushLater([&](bool ok) {
    flushed = ok;
    ++answers;
  });
  store.WaitForFlushes();
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(flushed);
  EXPECT_EQ(Mentions(log, "Preference store: flushing " + path + " failed: database or disk is full"), 1);
  EXPECT_EQ(store.GetString("state"), game);
}

TEST_F(StoreMedia, AWriteThatFindsTheDiskFullFailsAndSaysSo) {
  PreferenceStore store(path);
  ASSERT_TRUE(store.SetString("state", "QUJD"));
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.TakeTrouble(), std::nullopt);
  mount->Fill();
  zolb::core::LogCapture log;
  EXPECT_FALSE(store.SetString("state", std::string(64 * 1024, 'A')));
  EXPECT_EQ(log.Count("Preference store: writing state failed: database or disk is full"), 1);
  EXPECT_EQ(store.GetString("state"), "QUJD");
  const auto trouble = store.TakeTrouble();
  ASSERT_TRUE(trouble.has_value());
  EXPECT_TRUE(trouble->notKept);
}

// The folder becomes read-only after a clean end of a run, or after a kill that left the
// write-ahead log holding the last writes: both are read whole.
TEST_F(StoreMedia, AStoreInAReadOnlyFolderIsPlayedFrom) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "left by a kill" : "closed");
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::remove(path);
    WriteStore();
    if (killed) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        PreferenceStore store(path);
        store.SetInt("bonus", 6);
        _exit(0);  // no close: the write stays in the log
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    }
    ASSERT_TRUE(mount->MakeReadOnly());
    zolb::core::LogCapture log;
    PreferenceStore store(path);
    EXPECT_EQ(store.GetInt("bonus"), killed ? 6 : 5);
    EXPECT_EQ(store.GetString("state"), "QUJD");
    EXPECT_EQ(log.Count("Preference store " + path + " cannot be written ("), 1);
    ExpectNotKeptAndNotDamaged(store, log);
    ASSERT_EQ(::mount(nullptr, mount->dir().c_str(), nullptr, MS_REMOUNT, nullptr), 0);
  }
}

TEST_F(StoreMedia, ADamagedStoreInAReadOnlyFolderIsNotReportedAsSetAside) {
  std::ofstream(path) << std::string(8192, 'x');
  ASSERT_TRUE(mount->MakeReadOnly());
  zolb::core::LogCapture log;
  PreferenceStore store(path);
  EXPECT_EQ(log.Count("Preference store " + path + " is damaged"), 1);
  EXPECT_EQ(log.Count("Preference store " + path + " cannot be set aside: "), 1);
  EXPECT_EQ(Mentions(log, "was set aside"), 0);
  EXPECT_EQ(FolderContents(mount->dir()).at("prefs.sqlite3"), std::string(8192, 'x'));
  EXPECT_TRUE(store.SetInt("bonus", 1));
  EXPECT_EQ(store.GetInt("bonus"), 1);
  const auto trouble = store.TakeTrouble();
  ASSERT_TRUE(trouble.has_value());
  EXPECT_TRUE(trouble->notKept);
  EXPECT_EQ(trouble->setAsideAs, "");
}

}  // namespace
