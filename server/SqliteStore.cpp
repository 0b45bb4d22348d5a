#include "server/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/XdgDirectories.h"

namespace rummy::rank {
namespace {

// The tables of schema version 1 (see the header for the roles of the tables); MIGRATE_2 brings
// them to version 2. The CHECKs keep the file within the exchange's range whatever writes to it.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS installations0 ("
    " client INTEGER PRIMARY KEY CHECK (client BETWEEN 1 AND 2147483646),"
    " points INTEGER NOT NULL CHECK (points BETWEEN 0 AND 2147483647));"
    "CREATE TABLE IF NOT EXISTS installations1 ("
    " client INTEGER PRIMARY KEY CHECK (client BETWEEN 1 AND 2147483646),"
    " points INTEGER NOT NULL CHECK (points BETWEEN 0 AND 2147483647));"
    "CREATE TABLE IF NOT EXISTS reports0 (seq INTEGER PRIMARY KEY, client INTEGER NOT NULL, points INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS reports1 (seq INTEGER PRIMARY KEY, client INTEGER NOT NULL, points INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS state (id INTEGER PRIMARY KEY CHECK (id = 1),"
    " snapshot_seq INTEGER NOT NULL, snapshot_table INTEGER NOT NULL CHECK (snapshot_table IN (0, 1)));"
    "INSERT OR IGNORE INTO state VALUES (1, 0, 0);";
// Version 2: the keys of the installations and the last report number taken of each.
constexpr const char* MIGRATE_2 =
    "BEGIN;"
    "ALTER TABLE installations0 ADD COLUMN sequence INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE installations1 ADD COLUMN sequence INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE reports0 ADD COLUMN sequence INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE reports1 ADD COLUMN sequence INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE client_keys ("
    " client INTEGER PRIMARY KEY CHECK (client BETWEEN 1 AND 2147483646),"
    " key BLOB NOT NULL CHECK (length(key) = 32));"
    "PRAGMA user_version=2;"
    "COMMIT;";
// Version 3: the deals handed out and not yet played, and the ranked games of each installation.
constexpr const char* MIGRATE_3 =
    "BEGIN;"
    "CREATE TABLE handed_deals ("
    " client INTEGER NOT NULL CHECK (client BETWEEN 1 AND 2147483646),"
    " number INTEGER NOT NULL, deal INTEGER NOT NULL, PRIMARY KEY (client, number)) WITHOUT ROWID;"
    "CREATE TABLE ranked_games ("
    " client INTEGER PRIMARY KEY CHECK (client BETWEEN 1 AND 2147483646),"
    " games INTEGER NOT NULL CHECK (games > 0));"
    "PRAGMA user_version=3;"
    "COMMIT;";
constexpr const char* DEAL_INSERT = "INSERT INTO handed_deals (client, number, deal) VALUES (?1, ?2, ?3)";
constexpr const char* DEAL_DELETE = "DELETE FROM handed_deals WHERE client = ?1 AND number <= ?2";
constexpr const char* DEAL_ALL = "SELECT client, number, deal FROM handed_deals ORDER BY client, number";
constexpr const char* GAMES_SET =
    "INSERT INTO ranked_games (client, games) VALUES (?1, ?2) ON CONFLICT (client) DO UPDATE SET games = excluded.games";
constexpr const char* GAMES_ALL = "SELECT client, games FROM ranked_games";
constexpr const char* KEY_INSERT = "INSERT INTO client_keys (client, key) VALUES (?1, ?2)";
constexpr const char* KEY_ALL = "SELECT client, key FROM client_keys";
// Statements per table number; the names are ours, never from input.
constexpr const char* APPEND[2] = {"INSERT INTO reports0 (seq, client, points, sequence) VALUES (?1, ?2, ?3, ?4)",
                                   "INSERT INTO reports1 (seq, client, points, sequence) VALUES (?1, ?2, ?3, ?4)"};
constexpr const char* SNAPSHOT_INSERT[2] = {
    "INSERT INTO installations0 (client, points, sequence) VALUES (?1, ?2, ?3)",
    "INSERT INTO installations1 (client, points, sequence) VALUES (?1, ?2, ?3)"};
constexpr const char* SNAPSHOT_ALL[2] = {"SELECT client, points, sequence FROM installations0",
                                         "SELECT client, points, sequence FROM installations1"};
constexpr const char* SNAPSHOT_COUNT[2] = {"SELECT count(*) FROM installations0", "SELECT count(*) FROM installations1"};
constexpr const char* SNAPSHOT_CLEAR[2] = {"DELETE FROM installations0", "DELETE FROM installations1"};
constexpr const char* SNAPSHOT_CLEAN[2] = {
    "DELETE FROM installations0 WHERE client IN (SELECT client FROM installations0 LIMIT ?1)",
    "DELETE FROM installations1 WHERE client IN (SELECT client FROM installations1 LIMIT ?1)"};
constexpr const char* LOG_COUNT[2] = {"SELECT count(*) FROM reports0", "SELECT count(*) FROM reports1"};
constexpr const char* LOG_FIRST[2] = {"SELECT min(seq) FROM reports0", "SELECT min(seq) FROM reports1"};
constexpr const char* LOG_LAST[2] = {"SELECT max(seq) FROM reports0", "SELECT max(seq) FROM reports1"};
constexpr const char* LOG_REPLAY[2] = {
    "SELECT seq, client, points, sequence FROM reports0 WHERE seq > ?1 ORDER BY seq",
    "SELECT seq, client, points, sequence FROM reports1 WHERE seq > ?1 ORDER BY seq"};
constexpr const char* LOG_CLEAR[2] = {"DELETE FROM reports0", "DELETE FROM reports1"};
constexpr const char* LOG_CLEAN[2] = {"DELETE FROM reports0 WHERE seq IN (SELECT seq FROM reports0 LIMIT ?1)",
                                      "DELETE FROM reports1 WHERE seq IN (SELECT seq FROM reports1 LIMIT ?1)"};

uint64_t Mix(uint64_t x) {  // splitmix64 finaliser
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

bool Step(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return result == SQLITE_DONE;
}

// The last error of `db` in words; a full disk says so by its name, since it is what an operator
// can mend.
std::string ErrorOf(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  std::string text = sqlite3_errmsg(db);
  if ((code & 0xff) == SQLITE_FULL) return text + " (SQLITE_FULL: the disk or the database file is full)";
  return text + " (SQLite error " + std::to_string(code) + ")";
}

// The names of the tables, indexes, views and triggers in `db`, without SQLite's own.
std::vector<std::string> ObjectsOf(sqlite3* db) {
  std::vector<std::string> names;
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                         -1, &list, nullptr) != SQLITE_OK)
    return names;
  while (sqlite3_step(list) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  return names;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// ---- ClientTable

void ClientTable::Reserve(size_t count) {
  size_t capacity = 1024;
  while (capacity < count * 2) capacity *= 2;
  if (slots_ && capacity <= mask_ + 1) return;
  auto old = std::move(slots_);
  const size_t oldCapacity = old ? mask_ + 1 : 0;
  slots_ = std::make_unique<Entry[]>(capacity);  // zeroed: all free
  mask_ = capacity - 1;
  for (size_t i = 0; i < oldCapacity; ++i) {
    if (old[i].client == 0) continue;
    size_t slot = Slot(old[i].client);
    while (slots_[slot].client != 0) slot = (slot + 1) & mask_;
    slots_[slot] = old[i];
  }
}

size_t ClientTable::Slot(int32_t client) const {
  return static_cast<size_t>(Mix(static_cast<uint64_t>(client))) & mask_;
}

ClientTable::Entry* ClientTable::Find(int32_t client) {
  if (!slots_) return nullptr;
  for (size_t slot = Slot(client);; slot = (slot + 1) & mask_) {
    Entry& entry = slots_[slot];
    if (entry.client == client) return &entry;
    if (entry.client == 0) return nullptr;
  }
}

void ClientTable::Insert(const Entry& entry) {
  if (!slots_ || (size_ + 1) * 2 > mask_ + 1) Reserve(size_ + 1);
  size_t slot = Slot(entry.client);
  while (slots_[slot].client != 0) slot = (slot + 1) & mask_;
  slots_[slot] = entry;
  ++size_;
}

// ---- SqliteStore

std::string SqliteStore::DefaultPath() {
  const std::filesystem::path base = zolb::core::XdgBaseDirectory("XDG_DATA_HOME", ".local/share");
  return (base / "rummy" / "rank-server.sqlite3").string();
}

void SqliteStore::Fail(const std::string& what) {
  throw std::runtime_error(what + " (" + path_ + "): " + (db_ ? sqlite3_errmsg(db_) : "cannot open"));
}

bool SqliteStore::Failed() {
  // Read before the rollback, whose own error ("no transaction is active" when SQLite has
  // already rolled back) would hide the cause.
  lastError_ = ErrorOf(db_);
  if (!sqlite3_get_autocommit(db_)) Step(rollback_);
  return false;
}

void SqliteStore::CheckOwnObjects() {
  // What the schema makes, as made in an empty database: any other object means the file
  // belongs to something else, which must not get our tables.
  sqlite3* empty = nullptr;
  std::vector<std::string> ours;
  if (sqlite3_open(":memory:", &empty) == SQLITE_OK && sqlite3_exec(empty, SCHEMA, nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_exec(empty, MIGRATE_2, nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_exec(empty, MIGRATE_3, nullptr, nullptr, nullptr) == SQLITE_OK)
    ours = ObjectsOf(empty);
  sqlite3_close(empty);
  std::string others;
  for (const std::string& name : ObjectsOf(db_))
    if (std::find(ours.begin(), ours.end(), name) == ours.end()) others += (others.empty() ? "" : ", ") + name;
  if (sqlite3_errcode(db_) == SQLITE_NOTADB) Fail("not a database file");
  if (!others.empty())
    throw std::runtime_error("the database file " + path_ + " holds tables of something else (" + others +
                             "): --db needs a file of rummy-rank-server's own, or a new one");
}

void SqliteStore::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(std::string("SQLite: ") + sql);
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
    Fail(std::string("SQLite: ") + sql);
  return statement;
}

SqliteStore::SqliteStore(const std::string& path, SqliteTuning tuning) : path_(path), tuning_(tuning) {
  const auto started = std::chrono::steady_clock::now();
  std::error_code ignored;
  if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ignored);
  lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) throw std::runtime_error("cannot open the database file " + path + ": " + std::strerror(errno));
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd_);
    throw std::runtime_error("the database file " + path + " is in use by another rummy-rank-server");
  }
  try {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      Fail("cannot open the database");
    sqlite3_busy_timeout(db_, 2000);
    CheckOwnObjects();
    if (tuning.maxPages > 0) Execute(("PRAGMA max_page_count=" + std::to_string(tuning.maxPages)).c_str());
    // Small pages for a new file: each commit rewrites the log's last page, so the page size is
    // the WAL's volume per batch. (An existing file keeps its page size.)
    Execute("PRAGMA page_size=1024");
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA cache_size=-32768");
    Execute("PRAGMA synchronous=NORMAL");
    Execute(SCHEMA);
    if (Single("PRAGMA user_version") < 2) Execute(MIGRATE_2);
    if (Single("PRAGMA user_version") < 3) Execute(MIGRATE_3);
    for (int log = 0; log < 2; ++log) append_[log] = Prepare(APPEND[log]);
    bind_ = Prepare(KEY_INSERT);
    dealInsert_ = Prepare(DEAL_INSERT);
    dealDelete_ = Prepare(DEAL_DELETE);
    gamesSet_ = Prepare(GAMES_SET);
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
    Load();
    StartCheckpointer();
  } catch (...) {
    for (sqlite3_stmt* s : {append_[0], append_[1], bind_, dealInsert_, dealDelete_, gamesSet_, begin_, commit_, rollback_})
      sqlite3_finalize(s);
    sqlite3_close(db_);
    ::close(lockFd_);
    throw;
  }
  loadSeconds_ = Since(started);
}

int64_t SqliteStore::Single(const char* sql) {
  sqlite3_stmt* statement = Prepare(sql);
  int64_t value = 0;
  if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return value;
}

void SqliteStore::Load() {
  const int64_t snapshotSeq = Single("SELECT snapshot_seq FROM state");
  snapshot_ = static_cast<int>(Single("SELECT snapshot_table FROM state"));
  // Left over from a fold: the other snapshot table (half written, or the old one not yet
  // emptied) and a log whose reports are all in the snapshot.
  if (Single(SNAPSHOT_COUNT[1 - snapshot_]) > 0) Execute(SNAPSHOT_CLEAR[1 - snapshot_]);
  for (int log = 0; log < 2; ++log) {
    logRows_[log] = Single(LOG_COUNT[log]);
    if (logRows_[log] > 0 && Single(LOG_LAST[log]) <= snapshotSeq) {
      Execute(LOG_CLEAR[log]);
      logRows_[log] = 0;
    }
  }

  clients_.Reserve(static_cast<size_t>(Single(SNAPSHOT_COUNT[snapshot_])));
  sqlite3_stmt* all = Prepare(SNAPSHOT_ALL[snapshot_]);
  int step;
  while ((step = sqlite3_step(all)) == SQLITE_ROW)
    clients_.Insert({static_cast<int32_t>(sqlite3_column_int64(all, 0)), static_cast<int32_t>(sqlite3_column_int64(all, 1)),
                     static_cast<int32_t>(sqlite3_column_int64(all, 2))});
  sqlite3_finalize(all);
  if (step != SQLITE_DONE) Fail("cannot read the installations");

  sqlite3_stmt* keys = Prepare(KEY_ALL);
  while ((step = sqlite3_step(keys)) == SQLITE_ROW) {
    zolb::core::RankKey& key = keys_[static_cast<int32_t>(sqlite3_column_int64(keys, 0))];
    if (sqlite3_column_bytes(keys, 1) == static_cast<int>(key.size()))
      std::memcpy(key.data(), sqlite3_column_blob(keys, 1), key.size());
  }
  sqlite3_finalize(keys);
  if (step != SQLITE_DONE) Fail("cannot read the keys");

  sqlite3_stmt* deals = Prepare(DEAL_ALL);
  while ((step = sqlite3_step(deals)) == SQLITE_ROW) {
    const HandedDeal deal{sqlite3_column_int64(deals, 1), static_cast<uint64_t>(sqlite3_column_int64(deals, 2))};
    deals_[static_cast<int32_t>(sqlite3_column_int64(deals, 0))].push_back(deal);
    nextDealNumber_ = std::max(nextDealNumber_, deal.number + 1);
  }
  sqlite3_finalize(deals);
  if (step != SQLITE_DONE) Fail("cannot read the deals");
  sqlite3_stmt* games = Prepare(GAMES_ALL);
  while ((step = sqlite3_step(games)) == SQLITE_ROW)
    games_[static_cast<int32_t>(sqlite3_column_int64(games, 0))] = static_cast<int32_t>(sqlite3_column_int64(games, 1));
  sqlite3_finalize(games);
  if (step != SQLITE_DONE) Fail("cannot read the ranked games");

  // The logs' reports after the snapshot, older log first (every seq of one log is below every
  // seq of the other, which was started later).
  const int older = logRows_[1] > 0 && (logRows_[0] == 0 || Single(LOG_FIRST[1]) < Single(LOG_FIRST[0])) ? 1 : 0;
  lastSeq_ = snapshotSeq;
  for (int log : {older, 1 - older}) {
    if (logRows_[log] == 0) continue;
    sqlite3_stmt* replay = Prepare(LOG_REPLAY[log]);
    sqlite3_bind_int64(replay, 1, snapshotSeq);
    while ((step = sqlite3_step(replay)) == SQLITE_ROW) {
      lastSeq_ = std::max<int64_t>(lastSeq_, sqlite3_column_int64(replay, 0));
      Record({static_cast<int32_t>(sqlite3_column_int64(replay, 1)), static_cast<int32_t>(sqlite3_column_int64(replay, 2)),
              static_cast<int32_t>(sqlite3_column_int64(replay, 3))});
    }
    sqlite3_finalize(replay);
    if (step != SQLITE_DONE) Fail("cannot read the reports");
  }

  std::vector<int32_t> points;
  points.reserve(clients_.Size());
  for (size_t slot = 0; slot < clients_.Capacity(); ++slot)
    if (clients_.At(slot).client != 0) points.push_back(clients_.At(slot).points);
  index_.Build(points);

  // New reports go to the log in use. When both logs hold reports a fold was interrupted before
  // its swap: fold now (a new fold needs an empty log to switch to); the new snapshot holds
  // every report of both logs.
  active_ = logRows_[0] == 0 && logRows_[1] > 0 ? 1 : 0;
  if (logRows_[0] > 0 && logRows_[1] > 0) {
    active_ = older;
    FoldNow();
    if (phase_ != Phase::Idle) Fail("cannot fold the interrupted reports");
    Execute(LOG_CLEAR[active_]);
    logRows_[active_] = 0;
  }
}

void SqliteStore::StartCheckpointer() {
  // Checkpoints (copying the WAL back into the file, with its two fsyncs) would stall the
  // batches behind them: the writer does none itself, a second connection does them on its own
  // thread (PASSIVE: never waiting for the writer). The WAL starts again from its beginning at
  // the writer's next transaction after a checkpoint that caught up with it; should the writer
  // outrun the checkpointer for long, Write runs one itself (cheap then: little left to copy).
  // This hook replaces SQLite's automatic checkpoints (which are a WAL hook too).
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int frames) {
          static_cast<SqliteStore*>(self)->walFrames_ = frames;
          return SQLITE_OK;
        },
        this);
  sqlite3* checkpointer = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &checkpointer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(checkpointer);
    Fail("cannot open the checkpoint connection");
  }
  sqlite3_exec(checkpointer, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  checkpointer_ = std::thread([this, checkpointer] {
    std::unique_lock lock(checkpointMutex_);
    while (!stopCheckpoints_) {
      // Often, so that each copy is small and the WAL can start again between two batches.
      checkpointWake_.wait_for(lock, std::chrono::milliseconds(20));
      if (stopCheckpoints_) break;
      lock.unlock();
      int logFrames = 0, copied = 0;
      if (sqlite3_wal_checkpoint_v2(checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) != SQLITE_OK &&
          sqlite3_errcode(checkpointer) != SQLITE_BUSY)
        errors_.Report(std::string("SQLite checkpoint failed (") + path_ + "): " + sqlite3_errmsg(checkpointer));
      checkpointedFrames_.store(std::max(copied, 0), std::memory_order_relaxed);
      lock.lock();
    }
    lock.unlock();
    sqlite3_wal_checkpoint_v2(checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close(checkpointer);
  });
}

SqliteStore::~SqliteStore() {
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(checkpointMutex_);
      stopCheckpoints_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
  }
  if (sorter_.joinable()) sorter_.join();
  for (sqlite3_stmt* s :
       {append_[0], append_[1], bind_, dealInsert_, dealDelete_, gamesSet_, begin_, commit_, rollback_, next_})
    sqlite3_finalize(s);
  sqlite3_close(db_);
  ::close(lockFd_);  // releases the flock
}

// Registrations become rows of client_keys, reports rows of the active log; deals handed out
// and played, and the count of ranked games, change their tables in the same transaction.
bool SqliteStore::Write(std::span<const Report> writes) {
  if (!Step(begin_)) return Failed();
  for (const DealChange& change : dealChanges_) {
    sqlite3_stmt* statement = change.handedOut ? dealInsert_ : dealDelete_;
    sqlite3_bind_int64(statement, 1, change.client);
    sqlite3_bind_int64(statement, 2, change.deal.number);
    if (change.handedOut) sqlite3_bind_int64(statement, 3, static_cast<int64_t>(change.deal.deal));
    if (!Step(statement)) return Failed();
  }
  for (const auto& [client, games] : stagedGames_) {
    sqlite3_bind_int64(gamesSet_, 1, client);
    sqlite3_bind_int64(gamesSet_, 2, games);
    if (!Step(gamesSet_)) return Failed();
  }
  sqlite3_stmt* append = append_[active_];
  int64_t seq = lastSeq_;
  for (const Report& write : writes) {
    sqlite3_stmt* statement = append;
    if (write.kind == RequestKind::Registration) {
      statement = bind_;
      sqlite3_bind_int64(bind_, 1, write.client);
      sqlite3_bind_blob(bind_, 2, write.proof.data(), static_cast<int>(write.proof.size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_int64(append, 1, ++seq);
      sqlite3_bind_int64(append, 2, write.client);
      sqlite3_bind_int64(append, 3, write.points);
      sqlite3_bind_int64(append, 4, write.sequence);
    }
    if (!Step(statement)) return Failed();
  }
  if (!Step(commit_)) return Failed();
  logRows_[active_] += seq - lastSeq_;
  lastSeq_ = seq;
  CheckWal();
  return true;
}

void SqliteStore::CheckWal() {
  // walFrames_ is set by the WAL hook after each commit: the frames in the WAL file.
  if (walFrames_ < WAL_FRAMES_LIMIT) return;
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  walFrames_ = 0;
  checkpointedFrames_.store(0, std::memory_order_relaxed);
}

// While loading: a report from the log (the index is built afterwards).
void SqliteStore::Record(const ClientTable::Entry& entry) {
  if (ClientTable::Entry* known = clients_.Find(entry.client))
    *known = entry;
  else
    clients_.Insert(entry);
}

void SqliteStore::Apply(const Report& report) {
  if (ClientTable::Entry* known = clients_.Find(report.client)) {
    if (known->points != report.points) {
      index_.Remove(known->points);
      index_.Add(report.points);
      known->points = report.points;
    }
    if (report.kind == RequestKind::ProvenReport || report.kind == RequestKind::GameReport)
      known->sequence = report.sequence;
  } else {
    clients_.Insert({report.client, report.points, report.sequence});
    index_.Add(report.points);
  }
}

std::optional<Binding> SqliteStore::BindingOf(int32_t client) {
  if (auto staged = staged_.find(client); staged != staged_.end()) return staged->second;
  const auto key = keys_.find(client);
  if (key == keys_.end()) return std::nullopt;
  const ClientTable::Entry* entry = clients_.Find(client);
  return Binding{key->second, entry ? entry->sequence : 0};
}

int32_t SqliteStore::GamesOf(int32_t client) const {
  if (const auto staged = stagedGames_.find(client); staged != stagedGames_.end()) return staged->second;
  const auto known = games_.find(client);
  return known == games_.end() ? 0 : known->second;
}

int32_t SqliteStore::PointsOf(int32_t client) {
  if (const auto staged = stagedPoints_.find(client); staged != stagedPoints_.end()) return staged->second;
  const ClientTable::Entry* entry = clients_.Find(client);
  return entry ? entry->points : 0;
}

std::vector<HandedDeal>& SqliteStore::StagedDeals(int32_t client) {
  const auto staged = stagedDeals_.find(client);
  if (staged != stagedDeals_.end()) return staged->second;
  const auto known = deals_.find(client);
  return stagedDeals_[client] = known == deals_.end() ? std::vector<HandedDeal>{} : known->second;
}

Verdict SqliteStore::Stage(const Report& request, const Binding* binding, Answer& answer, Report& write) {
  Verdict verdict = Decide(request, binding);
  if (verdict == Verdict::Ranked && GamesOf(request.client) > 0) return Verdict::PointsFromGames;
  if (verdict == Verdict::DealsHandedOut) {
    std::vector<HandedDeal>& held = StagedDeals(request.client);
    while (held.size() < MAX_HANDED_DEALS) {
      held.push_back({nextDealNumber_++, DrawDeal()});
      dealChanges_.push_back({request.client, held.back(), true});
    }
    for (const HandedDeal& deal : held) answer.deals.push_back(deal.deal);
    return verdict;
  }
  if (verdict != Verdict::GameRanked) return verdict;
  if (!request.deal) return Verdict::GameUnranked;
  std::vector<HandedDeal>& held = StagedDeals(request.client);
  const auto played = std::find_if(held.begin(), held.end(), [&](const HandedDeal& d) { return d.deal == *request.deal; });
  if (played == held.end()) return Verdict::DealUnknown;
  // The deals handed out before it are given up with it: an installation cannot hold on to
  // deals until it finds the luckiest.
  dealChanges_.push_back({request.client, *played, false});
  held.erase(held.begin(), played + 1);
  // The first ranked game starts the sum afresh: points claimed by score reports do not count.
  const int32_t before = GamesOf(request.client) == 0 ? 0 : PointsOf(request.client);
  write.points = static_cast<int32_t>(std::clamp<int64_t>(int64_t{before} + request.points, MIN_POINTS, MAX_POINTS));
  stagedGames_[request.client] = GamesOf(request.client) + 1;
  return verdict;
}

void SqliteStore::RecordAndRank(std::span<const Report> reports, std::span<Answer> answers) {
  // Each request is decided as its batch's earlier ones leave the number (the staged_ maps).
  staged_.clear();
  stagedPoints_.clear();
  stagedDeals_.clear();
  stagedGames_.clear();
  dealChanges_.clear();
  writes_.clear();
  writeOf_.assign(reports.size(), NO_WRITE);
  for (size_t i = 0; i < reports.size(); ++i) {
    Report request = reports[i];
    const std::optional<Binding> binding = BindingOf(request.client);
    const Verdict verdict = Stage(request, binding ? &*binding : nullptr, answers[i], request);
    answers[i].verdict = verdict;
    if (verdict == Verdict::Registered && !binding) {
      staged_[request.client] = Binding{request.proof, 0};
    } else if (verdict == Verdict::Ranked || verdict == Verdict::GameRanked) {
      if (binding) staged_[request.client] = Binding{binding->key, request.sequence};
      stagedPoints_[request.client] = request.points;
    } else {
      continue;  // refused, a key registered before, or nothing to write of its own
    }
    writeOf_[i] = writes_.size();
    writes_.push_back(request);
  }
  if ((!writes_.empty() || !dealChanges_.empty()) && !Write(writes_)) {
    errors_.Report(std::string("SQLite write failed (") + path_ + "): " + lastError_);
    for (Answer& answer : answers) answer.ok = false;
    return;
  }
  // Committed: now the memory follows, request by request, so each answer is that of its turn.
  for (auto& [client, held] : stagedDeals_) {
    if (held.empty())
      deals_.erase(client);
    else
      deals_[client] = std::move(held);
  }
  for (const auto& [client, games] : stagedGames_) games_[client] = games;
  for (size_t i = 0; i < reports.size(); ++i) {
    answers[i].ok = true;
    if (answers[i].verdict == Verdict::GameUnranked) {
      const ClientTable::Entry* entry = clients_.Find(reports[i].client);
      answers[i].points = entry ? entry->points : 0;
      answers[i].rank = RankOf(static_cast<int32_t>(answers[i].points));
    }
    if (writeOf_[i] == NO_WRITE) continue;
    const Report& write = writes_[writeOf_[i]];
    if (write.kind == RequestKind::Registration) {
      keys_[write.client] = write.proof;
      continue;
    }
    Apply(write);
    answers[i].points = write.points;
    answers[i].rank = RankOf(write.points);
  }
  stagedPoints_.clear();  // PointsOf reads the table again
  Fold(tuning_.stepSeconds);
}

Rank SqliteStore::RankOf(int32_t points) const {
  const int32_t next = index_.NextAbove(points);
  return Rank{index_.CountAbove(points), static_cast<int64_t>(next) - points, index_.Size()};
}

uint64_t SqliteStore::DrawDeal() { return (uint64_t{dealSource_()} << 32) | dealSource_(); }

void SqliteStore::Idle() { Fold(0.02); }

// ---- folding the log into the snapshot

void SqliteStore::Fold(double seconds) {
  if (phase_ == Phase::Idle) {
    if (logRows_[active_] < std::max<int64_t>(tuning_.minLogRows, static_cast<int64_t>(clients_.Size()))) return;
    if (logRows_[1 - active_] != 0) return;  // only after a failed fold: the next start folds
    StartFold();
  }
  if (phase_ == Phase::Sorting) {
    if (!sorted_.load(std::memory_order_acquire)) return;
    sorter_.join();
    phase_ = Phase::Writing;
  }
  const auto started = std::chrono::steady_clock::now();
  bool ok = true;
  while (ok && (phase_ == Phase::Writing || phase_ == Phase::Cleaning)) {
    // A fold writes far more than the batches: it waits for the copy-back to catch up.
    if (walFrames_ - checkpointedFrames_.load(std::memory_order_relaxed) > FOLD_BACKLOG_FRAMES) break;
    ok = phase_ == Phase::Writing ? WriteStep() : CleanStep();
    if (Since(started) >= seconds) break;
  }
  if (!ok) AbandonFold();
}

void SqliteStore::StartFold() {
  foldTable_ = 1 - snapshot_;
  next_ = Prepare(SNAPSHOT_INSERT[foldTable_]);
  foldSeq_ = lastSeq_;
  active_ = 1 - active_;  // reports after foldSeq_ go to the other log
  foldRows_.clear();
  foldRows_.reserve(clients_.Size());
  for (size_t slot = 0; slot < clients_.Capacity(); ++slot)
    if (clients_.At(slot).client != 0) foldRows_.push_back(clients_.At(slot));
  foldWritten_ = 0;
  sorted_ = false;
  phase_ = Phase::Sorting;
  // Sorting a million rows takes longer than a batch may wait: a helper thread does it.
  sorter_ = std::thread([this] {
    std::sort(foldRows_.begin(), foldRows_.end(),
              [](const ClientTable::Entry& a, const ClientTable::Entry& b) { return a.client < b.client; });
    sorted_.store(true, std::memory_order_release);
  });
}

bool SqliteStore::WriteStep() {
  if (!Step(begin_)) return Failed();
  const size_t end = std::min(foldRows_.size(), foldWritten_ + static_cast<size_t>(tuning_.stepRows));
  for (size_t i = foldWritten_; i < end; ++i) {
    sqlite3_bind_int64(next_, 1, foldRows_[i].client);
    sqlite3_bind_int64(next_, 2, foldRows_[i].points);
    sqlite3_bind_int64(next_, 3, foldRows_[i].sequence);
    if (!Step(next_)) return Failed();
  }
  if (end == foldRows_.size()) {
    // The swap: one row. From its commit on, the new snapshot and the new log are the data.
    sqlite3_stmt* swap = Prepare("UPDATE state SET snapshot_seq = ?1, snapshot_table = ?2");
    sqlite3_bind_int64(swap, 1, foldSeq_);
    sqlite3_bind_int64(swap, 2, foldTable_);
    const bool swapped = Step(swap);
    sqlite3_finalize(swap);
    if (!swapped) return Failed();
  }
  if (!Step(commit_)) return Failed();
  foldWritten_ = end;
  if (foldWritten_ == foldRows_.size()) {
    sqlite3_finalize(next_);
    next_ = nullptr;
    snapshot_ = foldTable_;
    foldRows_ = {};
    phase_ = Phase::Cleaning;  // the old snapshot and the old log are garbage now
  }
  return true;
}

bool SqliteStore::CleanStep() {
  // Emptying a big table in one statement stalls for a tenth of a second: rows go in steps.
  const int old = 1 - active_;
  const char* sql = logRows_[old] > 0 ? LOG_CLEAN[old] : SNAPSHOT_CLEAN[1 - snapshot_];
  sqlite3_stmt* clean = Prepare(sql);
  sqlite3_bind_int64(clean, 1, tuning_.stepRows);
  const bool ok = Step(clean);
  sqlite3_finalize(clean);
  if (!ok) return Failed();
  const int64_t removed = sqlite3_changes64(db_);
  if (logRows_[old] > 0) {
    logRows_[old] = removed == 0 ? 0 : std::max<int64_t>(0, logRows_[old] - removed);
  } else if (removed == 0) {
    phase_ = Phase::Idle;
  }
  return true;
}

void SqliteStore::AbandonFold() {
  // Before the swap the file is as before the fold began, with the reports since in the other
  // log: both logs stay, no fold starts again, and the next start folds them. After the swap,
  // only the garbage stays, which the next start removes.
  errors_.Report(std::string("SQLite folding failed (") + path_ + "): " + lastError_);
  if (next_) sqlite3_finalize(next_);
  next_ = nullptr;
  foldRows_ = {};
  if (phase_ == Phase::Cleaning) logRows_[1 - active_] = 1;  // keep folds off until restart
  phase_ = Phase::Idle;
}

void SqliteStore::FoldNow() {
  if (phase_ == Phase::Idle) StartFold();
  if (phase_ == Phase::Sorting) {
    sorter_.join();
    phase_ = Phase::Writing;
  }
  while (phase_ == Phase::Writing)
    if (!WriteStep()) AbandonFold();
  if (phase_ == Phase::Cleaning) {  // in one go: nobody waits
    const int old = 1 - active_;
    if (sqlite3_exec(db_, LOG_CLEAR[old], nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, SNAPSHOT_CLEAR[1 - snapshot_], nullptr, nullptr, nullptr) != SQLITE_OK) {
      Failed();
      AbandonFold();
      return;
    }
    logRows_[old] = 0;
    phase_ = Phase::Idle;
  }
}

void SqliteStore::Seed(const std::string& path, int64_t count, uint64_t seed, int32_t maxPoints) {
  SqliteStore store(path);  // creates the schema, takes the lock while seeding
  store.Execute("BEGIN; DELETE FROM installations0; DELETE FROM installations1; DELETE FROM reports0;"
                " DELETE FROM reports1; DELETE FROM client_keys; DELETE FROM handed_deals; DELETE FROM ranked_games;"
                " UPDATE state SET snapshot_seq = 0, snapshot_table = 0");
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int32_t> points(0, maxPoints);
  sqlite3_stmt* insert = store.Prepare(SNAPSHOT_INSERT[0]);
  for (int64_t client = 1; client <= count; ++client) {
    sqlite3_bind_int64(insert, 1, client);
    sqlite3_bind_int64(insert, 2, points(random));
    sqlite3_bind_int64(insert, 3, 0);
    if (!Step(insert)) {
      sqlite3_finalize(insert);
      store.Fail("cannot seed");
    }
  }
  sqlite3_finalize(insert);
  store.Execute("COMMIT; PRAGMA wal_checkpoint(TRUNCATE)");
}

}  // namespace rummy::rank
