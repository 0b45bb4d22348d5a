// The embedded backend: one SQLite file holds every installation's latest points; an in-memory
// order-statistics index (RankIndex) answers the ranks, rebuilt from the file at start.
//
// Durability: the file is in WAL mode with synchronous=NORMAL, which keeps every committed
// transaction when the process is killed (only a power loss may drop the last ones). A batch of
// reports is one transaction, and RecordAndRank returns (so the answers go out) only after its
// commit; the index changes only after the commit too, so it never shows an unrecorded report.
// All statements are prepared with parameters; no SQL text is built from input.
//
// Keys: a registration's key is a row of client_keys, written in its batch's transaction and
// held in memory too; the last report number taken for a client travels with its points (in the
// log rows and the snapshot), so a copied report stays refused after a restart.
//
// Layout of the file, chosen for write volume: updating a row per report in a table of a million
// installations dirties a random page per report (4 KB of WAL per report, 200 MB/s at the goal's
// rate). Instead reports are appended to a log table (a batch fills part of a page), and the log
// is folded into a snapshot table now and then:
//   installations0 / installations1(client, points, sequence)   the snapshot in use
//       (state.snapshot_table) holds every report with seq <= state.snapshot_seq; the other one
//       is empty
//   reports0 / reports1(seq, client, points, sequence)   the logs; new reports go to the active one
//   client_keys(client, key)   the registered keys
// Folding (when the active log has as many rows as there are installations): the active log
// switches to the other, empty, one; a copy of the in-memory table is sorted on a helper thread
// and written in client order into the empty snapshot table, in steps of a few milliseconds
// after batches; the last step's transaction also moves state to the new table and seq (the
// swap: one row). Then the old snapshot and the old log are emptied in steps too (deleting a
// big table at once stalls for a tenth of a second). A kill at any moment leaves a consistent
// file: start-up loads the snapshot in use, replays the logs' reports after snapshot_seq in
// order, and empties what a fold left behind.
//
// Checkpoints (copying the WAL into the file, with two fsyncs each) run on a second connection
// and thread, so batches do not wait for them.
//
// One server per file: the file is locked (flock) while a store has it open, since a second
// server would rank with an index that misses the first one's reports.
#pragma once

#include <atomic>
#include <condition_variable>
#include <unordered_map>
#include <mutex>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/Ownership.h"
#include "server/RankIndex.h"
#include "server/RankStore.h"
#include "server/ServerLog.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rummy::rank {

// Client number -> points and last report number, open addressing (client numbers are never 0,
// so 0 marks a free slot).
class ClientTable {
 public:
  struct Entry {
    int32_t client;  // 0: free
    int32_t points;
    int32_t sequence;
  };
  void Reserve(size_t count);
  // The entry of `client`, or nullptr when the client is unknown.
  Entry* Find(int32_t client);
  void Insert(const Entry& entry);  // the client must be unknown
  size_t Size() const { return size_; }
  size_t Capacity() const { return slots_ ? mask_ + 1 : 0; }
  const Entry& At(size_t slot) const { return slots_[slot]; }

 private:
  size_t Slot(int32_t client) const;
  std::unique_ptr<Entry[]> slots_;
  size_t mask_ = 0, size_ = 0;
};

// A deal handed out to an installation; `number` orders the deals of all installations.
struct HandedDeal {
  int64_t number = 0;
  uint64_t deal = 0;
};

struct SqliteTuning {
  int64_t minLogRows = 100000;  // fold when the active log holds max(this, installations) rows
  int64_t stepRows = 2000;      // snapshot rows written per step (several steps per idle pause)
  double stepSeconds = 0.002;   // time spent folding after one batch
  int64_t maxPages = 0;         // pages the file may grow to (a full database); 0: no bound
};

class SqliteStore : public RankStore {
 public:
  // Opens (or creates, with its folder) the file and loads the index. Throws std::runtime_error
  // with a readable message when the file cannot be used.
  explicit SqliteStore(const std::string& path, SqliteTuning tuning = {});
  ~SqliteStore() override;

  void RecordAndRank(std::span<const Report> reports, std::span<Answer> answers) override;
  void Idle() override;
  int64_t Count() override { return index_.Size(); }
  // Rows in the logs and whether a fold is under way, for tests.
  int64_t LogRows() const { return logRows_[0] + logRows_[1]; }
  bool Folding() const { return phase_ != Phase::Idle; }
  // Runs a fold to its end now (start-up after an interrupted fold; tests).
  void FoldNow();
  double LoadSeconds() const { return loadSeconds_; }

  // Writes `count` installations with client numbers 1..count and pseudo-random points (from
  // `seed`) into the file, replacing what it held, for benchmarks. Not while a server has it.
  static void Seed(const std::string& path, int64_t count, uint64_t seed, int32_t maxPoints);

  // The default file: $XDG_DATA_HOME/rummy/rank-server.sqlite3 (~/.local/share when unset).
  static std::string DefaultPath();

 private:
  enum class Phase { Idle, Sorting, Writing, Cleaning };

  void Execute(const char* sql);
  // Keeps the cause of the failed statement (lastError_) and rolls back what is open; false.
  bool Failed();
  // Throws when the file holds tables that are not the ranking's.
  void CheckOwnObjects();
  [[noreturn]] void Fail(const std::string& what);
  sqlite3_stmt* Prepare(const char* sql);
  void Load();
  int64_t Single(const char* sql);
  std::optional<Binding> BindingOf(int32_t client);
  // As the batch's earlier requests leave the installation.
  int32_t GamesOf(int32_t client) const;
  int32_t PointsOf(int32_t client);
  std::vector<HandedDeal>& StagedDeals(int32_t client);
  // Decides a request and stages what it changes beyond its report row; a ranked game's
  // `write` gets the installation's new points.
  Verdict Stage(const Report& request, const Binding* binding, Answer& answer, Report& write);
  Rank RankOf(int32_t points) const;
  uint64_t DrawDeal();
  bool Write(std::span<const Report> reports);
  void Apply(const Report& report);
  void Record(const ClientTable::Entry& entry);
  void StartFold();
  bool WriteStep();  // these two: false on an SQLite error (the fold is abandoned)
  bool CleanStep();
  void AbandonFold();
  void Fold(double seconds);
  void StartCheckpointer();
  void CheckWal();

  std::string path_;
  SqliteTuning tuning_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* append_[2] = {nullptr, nullptr};  // into reports0, reports1
  sqlite3_stmt* bind_ = nullptr;                  // into client_keys
  sqlite3_stmt* dealInsert_ = nullptr;            // into handed_deals
  sqlite3_stmt* dealDelete_ = nullptr;            // an installation's deals up to a number
  sqlite3_stmt* gamesSet_ = nullptr;              // into ranked_games
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* next_ = nullptr;  // into installations_next, while folding
  int active_ = 0;                // the log new reports go to
  int snapshot_ = 0;              // the snapshot table in use
  int foldTable_ = 1;             // the snapshot table being written
  int64_t logRows_[2] = {0, 0};
  int64_t lastSeq_ = 0;
  RankIndex index_;
  ClientTable clients_;
  std::unordered_map<int32_t, zolb::core::RankKey> keys_;
  std::unordered_map<int32_t, std::vector<HandedDeal>> deals_;  // oldest first
  std::unordered_map<int32_t, int32_t> games_;  // ranked games, of installations that have some
  int64_t nextDealNumber_ = 1;
  std::random_device dealSource_;  // deals must not be foreseeable
  // Per batch: the bindings, points, deals and games as its earlier requests left them, and
  // what it writes.
  std::unordered_map<int32_t, Binding> staged_;
  std::unordered_map<int32_t, int32_t> stagedPoints_;
  std::unordered_map<int32_t, std::vector<HandedDeal>> stagedDeals_;
  std::unordered_map<int32_t, int32_t> stagedGames_;
  struct DealChange {
    int32_t client;
    HandedDeal deal;
    bool handedOut;  // false: played, with the ones handed out before it
  };
  std::vector<DealChange> dealChanges_;
  std::vector<Report> writes_;
  static constexpr size_t NO_WRITE = static_cast<size_t>(-1);
  std::vector<size_t> writeOf_;  // per request: its entry in writes_, or NO_WRITE
  double loadSeconds_ = 0;
  RepeatedError errors_;
  std::string lastError_;  // of the last failed write, for the log

  Phase phase_ = Phase::Idle;
  int64_t foldSeq_ = 0;  // the snapshot being written holds the reports up to this one
  std::vector<ClientTable::Entry> foldRows_;
  size_t foldWritten_ = 0;
  std::thread sorter_;
  std::atomic<bool> sorted_{false};

  static constexpr int WAL_FRAMES_LIMIT = 65536;  // 64 MB of WAL (1 KB pages): the writer checkpoints
  // The fold waits while more of the WAL than this is not yet copied back, so that the copy
  // stays a small step behind and no batch ever waits for a big one.
  static constexpr int FOLD_BACKLOG_FRAMES = 4096;
  int walFrames_ = 0;
  std::atomic<int> checkpointedFrames_{0};  // frames of the WAL copied back by the last checkpoint
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopCheckpoints_ = false;
};

}  // namespace rummy::rank
