// The shared backend: a Redis sorted set (member = client number, score = points) that several
// servers on several machines rank against. Each report is one Lua script run atomically inside
// Redis (ZADD, then ZCOUNT and ZRANGEBYSCORE above the points, then ZCARD: each O(log n)), so
// concurrent servers never see half a report. A batch of reports is pipelined on one
// connection; an answer is sent once Redis has replied, by when Redis has the report in its
// append-only file (with "appendonly yes", see the README) and the report survives a kill of
// this server, and of Redis too.
//
// Keys: KEY:keys is a hash of client number -> registered key (hex), KEY:seq one of client
// number -> last report number taken. A proof is checked here, with the key from Redis (kept in
// memory once seen: a key never changes); the report number is checked inside the script.
//
// Each worker thread of the server owns one RedisStore, i.e. one connection. A lost connection
// fails the reports of its batch (503) and is opened again for the next batch.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/Ownership.h"
#include "server/RankStore.h"
#include "server/ServerLog.h"

struct redisContext;
struct redisReply;

namespace rummy::rank {

struct RedisAddress {
  std::string host = "127.0.0.1";
  int port = 6379;
  std::string key = "rummy:rank";
};

// "HOST:PORT", "[v6]:PORT" or "HOST" (port 6379); false when unreadable.
bool ParseRedisAddress(const std::string& text, RedisAddress& address);

class RedisStore : public RankStore {
 public:
  // Connects; throws std::runtime_error when Redis cannot be reached at start.
  explicit RedisStore(RedisAddress address);
  ~RedisStore() override;

  void RecordAndRank(std::span<const Report> reports, std::span<Answer> answers) override;
  int64_t Count() override;

  // Replaces the sorted set by `count` installations 1..count with pseudo-random points.
  static void Seed(const RedisAddress& address, int64_t count, uint64_t seed, int32_t maxPoints);

 private:
  bool Connect(std::string& error);
  void Disconnect();
  bool Failed(std::string_view what);  // logs, drops the connection, false
  // These three: false when the connection failed (the rest of the batch fails too).
  bool Register(const Report& registration, Answer& answer);
  bool FetchKeys(std::span<const Report> reports);
  bool RecordReports(std::span<const Report> reports, std::span<Answer> answers);
  // A decided request's script (or a game proof's read of the report number), appended to the
  // pipeline; its reply read into `answer`
  // (false for a reply of no known form).
  void Send(const Report& report);
  bool Read(const redisReply* reply, const Report& report, Answer& answer);
  uint64_t DrawDeal();

  static constexpr size_t MAX_CACHED_KEYS = 4000000;
  RedisAddress address_;
  std::string keysKey_, sequencesKey_, gamesKey_, dealsKey_;
  std::random_device dealSource_;  // deals must not be foreseeable
  std::unordered_map<int32_t, zolb::core::RankKey> keys_;
  redisContext* context_ = nullptr;
  std::string sha_, gamesSha_;
  RepeatedError errors_;
};

}  // namespace rummy::rank
