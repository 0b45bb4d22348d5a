/*
 * Runs the SQLite-backed preference store on real files under temporary paths, including damaged
 * files, places that cannot be written and a writer killed at work. Where persistence matters, a
 * second store opens the same path and shows what reached the disk. Problems met on opening are
 * read from captured log lines and from TakeTrouble. The log capture therefore has to be in place
 * before the store under test is constructed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/LogCapture.h"
#include "platform/engine/Preferences.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::PreferenceStore;
using testing_support::TemporaryPath;

TEST(Preferences, KeepsIntsFloatsAndStringsWithDefaultsWhileAbsent) {
  const std::string path = TemporaryPath("p.sqlite3");
  {
    PreferenceStore store(path);
    EXPECT_EQ(store.GetInt("number_of_players", 4), 4);
    EXPECT_FALSE(store.HasKey("number_of_players"));
    store.SetInt("number_of_players", 3);
    store.SetFloat("difficulty", 0.25f);
    store.SetString("state", "AAEC\xc3\xa4");  // any UTF-8 text
    store.SetInt("number_of_players", 2);      // overwrites
    EXPECT_TRUE(store.HasKey("state"));
    store.Flush();  // the log is copied into the database file and emptied
    // Checked while the store is still open, because SQLite normally deletes this log when the
    // last connection closes.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
  }
  // The first store was closed at the end of its block, so these values come from the file and not
  // from its memory.
  PreferenceStore reopened(path);
  EXPECT_EQ(reopened.GetInt("number_of_players", 4), 2);
  EXPECT_EQ(reopened.GetFloat("difficulty", 0), 0.25f);
  EXPECT_EQ(reopened.GetString("state"), "AAEC\xc3\xa4");
  // A key read as another type than it was written answers the default.
  EXPECT_EQ(reopened.GetInt("difficulty", -1), -1);
  reopened.DeleteKey("state");
  EXPECT_FALSE(reopened.HasKey("state"));
  EXPECT_EQ(reopened.GetString("state", "none"), "none");
}

TEST(Preferences, KeysAreTextNotSql) {
  PreferenceStore store(TemporaryPath("p.sqlite3"));
  // Pasted into a statement, the quote would end the string literal and the rest would drop the
  // table. Reading both keys back shows that the text was treated as a plain value.
  const std::string key = "x'); DROP TABLE prefs; --";
  store.SetInt(key, 7);
  store.SetInt("other", 1);
  EXPECT_EQ(store.GetInt(key), 7);
  EXPECT_EQ(store.GetInt("other"), 1);
}

TEST(Preferences, ADamagedFileIsSetAsideAndAFreshStoreIsUsed) {
  const std::string path = TemporaryPath("p.sqlite3");
  // Each form leaves something at the path that cannot be used as a database: plain text, a folder
  // that is not empty, or a real store whose start is overwritten.
  const std::pair<const char*, std::function<void()>> forms[] = {
      {"text", [&] { std::ofstream(path) << std::string(8192, 'x'); }},
      {"folder", [&] { std::filesystem::create_directories(path + "/inside"); }},
      {"zeroed header", [&] {
         { PreferenceStore(path).SetInt("bonus", 1); }
         // The temporary store is already closed here. Opening for both reading and writing keeps
         // the file's contents, so only its first 100 bytes, SQLite's header, are zeroed.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.write(std::string(100, '\0').data(), 100);
       }},
  };
  for (const auto& [form, make] : forms) {
    SCOPED_TRACE(form);
    // Clearing the whole folder also removes what the previous form had set aside, so exactly one
    // such entry can be expected below.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    make();
    zolb::core::LogCapture log;
    PreferenceStore store(path);
    EXPECT_EQ(log.Count("Preference store " + path + " is damaged: "), 1);
    EXPECT_EQ(log.Count("Preference store " + path + " was set aside as " + path + ".damaged-"), 1);
    EXPECT_TRUE(store.SetInt("bonus", 5));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("bonus"), 5);
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) aside.push_back(entry.path().string());
    ASSERT_EQ(aside.size(), 1u);
    // The player hears where it went, once; the fresh store keeps what the run changes.
    const auto trouble = store.TakeTrouble();
    ASSERT_TRUE(trouble.has_value());
    EXPECT_EQ(trouble->setAsideAs, aside.front());
    EXPECT_FALSE(trouble->notKept);
    // Taking the report also clears it, so a second call has nothing to tell.
    EXPECT_EQ(store.TakeTrouble(), std::nullopt);
  }
}

TEST(Preferences, AStoreThatCannotBeCreatedRunsFromMemoryAndRenamesNothing) {
  // A regular file stands where the store's folder would have to be, so neither the folder nor the
  // database can be created.
  const std::string blocker = TemporaryPath("a file");
  std::ofstream(blocker) << "not a folder";
  const std::string path = blocker + "/p.sqlite3";
  zolb::core::LogCapture log;
  PreferenceStore store(path);
  EXPECT_EQ(log.Count("Preference store " + path + " cannot be written ("), 1);
  EXPECT_EQ(log.Count("Preference store " + path + " is damaged"), 0);
  EXPECT_TRUE(store.SetString("state", "QUJD"));
  EXPECT_EQ(store.GetString("state"), "QUJD");
  // Setting succeeds because memory holds the value; flushing fails because nothing can reach the
  // disk.
  EXPECT_FALSE(store.Flush());
  const auto trouble = store.TakeTrouble();
  ASSERT_TRUE(trouble.has_value());
  EXPECT_TRUE(trouble->notKept);
  EXPECT_EQ(trouble->setAsideAs, "");
  EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

TEST(Preferences, ReadOnlyAccessNeitherChangesNorSetsAsideTheFile) {
  // Characters that would end or add to the address under which the file is read.
  const std::string path = TemporaryPath("odd ?mode=memory#%41 name") + "/p.sqlite3";
  {
    PreferenceStore store(path);
    store.SetInt("bonus", 5);
  }
  {
    // Reading 5 shows that the odd name led to the very file written above and not to an empty
    // database.
    PreferenceStore look(path, PreferenceStore::Access::ReadOnly);
    EXPECT_EQ(look.GetInt("bonus"), 5);
    look.SetInt("bonus", 7);  // only in memory
    look.Flush();
  }
  // A new store reads the file again: the 7 set through the read-only one must not have reached
  // it, even after Flush.
  EXPECT_EQ(PreferenceStore(path).GetInt("bonus"), 5);

  const std::string damaged = TemporaryPath("d.sqlite3");
  std::ofstream(damaged) << std::string(8192, 'x');
  zolb::core::LogCapture log;
  PreferenceStore look(damaged, PreferenceStore::Access::ReadOnly);
  EXPECT_EQ(log.Count("Preference store " + damaged + " is damaged: "), 1);
  EXPECT_EQ(std::filesystem::file_size(damaged), 8192u);
  // The default-constructed iterator is the end, so this counts the folder's entries. One means
  // that neither a renamed copy nor a side file was left beside the damaged one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(damaged).parent_path()), {}), 1);
}

TEST(Preferences, AnyValueReadsAsText) {
  PreferenceStore store(TemporaryPath("p.sqlite3"));
  store.SetInt("i", 42);
  store.SetFloat("f", 0.5f);
  store.SetString("s", "QUJD");
  EXPECT_EQ(store.GetAsText("i"), "42");
  EXPECT_EQ(store.GetAsText("f"), "0.5");
  EXPECT_EQ(store.GetAsText("s"), "QUJD");
  EXPECT_EQ(store.GetAsText("absent", "none"), "none");
}

// A child writes keys one after another and reports each completed write through a pipe; it is
// killed with SIGKILL in the middle of its writes. Every reported write must be readable.
TEST(Preferences, AProcessKilledInTheMiddleOfWritesLosesNoCompletedWrite) {
  const std::string path = TemporaryPath("p.sqlite3");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must never return into the test runner. Its loop has no end, and it leaves only by
  // the signal or by _exit, which skips the parent's inherited exit handlers.
  if (child == 0) {
    close(pipeFds[0]);
    PreferenceStore store(path);
    const std::string big(4000, 's');
    for (int i = 0;; ++i) {
      store.SetString("key" + std::to_string(i), big + std::to_string(i));
      store.SetInt("last", i);
      // The number is sent after both writes have returned, so a reported i vouches for its key
      // and for "last".
      if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent has to drop its own write end, or the reads after the child's death would wait
  // forever instead of meeting the end of the pipe.
  close(pipeFds[1]);
  int confirmed = -1, value = 0;
  while (confirmed < 300 && read(pipeFds[0], &value, sizeof value) == sizeof value) confirmed = value;
  kill(child, SIGKILL);
  int status = 0;
  // With the child gone, the loop below drains the reports still in the pipe and raises confirmed
  // to the last one sent.
  waitpid(child, &status, 0);
  while (read(pipeFds[0], &value, sizeof value) == sizeof value) confirmed = value;
  close(pipeFds[0]);
  // Tells death by the signal from an exit after a failed pipe write.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(confirmed, 300);

  zolb::core::LogCapture log;
  PreferenceStore store(path);
  EXPECT_TRUE(log.Lines().empty());  // readable, nothing set aside
  // The stored number may be higher than the confirmed one: the child can be killed after SetInt
  // returned but before it reported.
  EXPECT_GE(store.GetInt("last", -1), confirmed);
  for (int i = 0; i <= confirmed; ++i)
    ASSERT_EQ(store.GetString("key" + std::to_string(i)), std::string(4000, 's') + std::to_string(i)) << i;
}

}  // namespace
