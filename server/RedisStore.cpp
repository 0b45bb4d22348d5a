#include "server/RedisStore.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

namespace rummy::rank {
namespace {

// KEYS[1] the sorted set, KEYS[2] the keys, KEYS[3] the last report numbers taken, KEYS[4] the
// ranked games; ARGV[1] the client number, ARGV[2] the points, ARGV[3] the report number of a
// proven report (its proof already checked) or 0 for a plain one.
// Returns {place, pointsForUpgrade, overallPlaces} as defined in Exchange.h, or {-1} for a plain
// report of a number with a key, {-2} for a report number not above the last one taken and
// {-4} for an installation whose points come from its games.
constexpr const char* SCRIPT = R"lua(
if redis.call('HEXISTS', KEYS[4], ARGV[1]) == 1 then return {-4} end
local points = tonumber(ARGV[2])
local sequence = tonumber(ARGV[3])
if sequence == 0 then
  if redis.call('HEXISTS', KEYS[2], ARGV[1]) == 1 then return {-1} end
else
  local last = tonumber(redis.call('HGET', KEYS[3], ARGV[1]) or '0')
  if sequence <= last then return {-2} end
  redis.call('HSET', KEYS[3], ARGV[1], ARGV[3])
end
redis.call('ZADD', KEYS[1], points, ARGV[1])
local above = redis.call('ZCOUNT', KEYS[1], '(' .. ARGV[2], '+inf')
local upgrade = 0
if above > 0 then
  local next = redis.call('ZRANGEBYSCORE', KEYS[1], '(' .. ARGV[2], '+inf', 'WITHSCORES', 'LIMIT', 0, 1)
  upgrade = tonumber(next[2]) - points
end
return {above, upgrade, redis.call('ZCARD', KEYS[1])}
)lua";

// The replayed games. KEYS[1] the sorted set, KEYS[2] the last report numbers taken, KEYS[3]
// the ranked games, KEYS[4] the deals held (by client: hexadecimal deals, oldest first, apart
// by spaces); ARGV[1] the client number, ARGV[2] "deals" or "game".
// Deals: ARGV[3...] new deals to top the held ones up with; returns the deals held.
// Game (its proof already checked): ARGV[3] the report number, ARGV[4] the deal or "" for a
// game dealt on the device, ARGV[5] seat 0's total. Returns {place, pointsForUpgrade,
// overallPlaces, points, ranked (1 or 0)}, {-2} for a report number not above the last one
// taken or {-3} for a deal the installation does not hold. The rules are SqliteStore's.
constexpr const char* GAMES_SCRIPT = R"lua(
local client = ARGV[1]
local held = {}
for deal in string.gmatch(redis.call('HGET', KEYS[4], client) or '', '%x+') do held[#held + 1] = deal end
if ARGV[2] == 'deals' then
  for i = 3, #ARGV do
    if #held >= MAXDEALS then break end
    held[#held + 1] = ARGV[i]
  end
  redis.call('HSET', KEYS[4], client, table.concat(held, ' '))
  return held
end
local function rank(points, ranked)
  local above = redis.call('ZCOUNT', KEYS[1], '(' .. points, '+inf')
  local upgrade = 0
  if above > 0 then
    local next = redis.call('ZRANGEBYSCORE', KEYS[1], '(' .. points, '+inf', 'WITHSCORES', 'LIMIT', 0, 1)
    upgrade = tonumber(next[2]) - points
  end
  return {above, upgrade, redis.call('ZCARD', KEYS[1]), points, ranked}
end
local sequence = tonumber(ARGV[3])
if sequence <= tonumber(redis.call('HGET', KEYS[2], client) or '0') then return {-2} end
if ARGV[4] == '' then return rank(tonumber(redis.call('ZSCORE', KEYS[1], client) or '0'), 0) end
local played = 0
for i = 1, #held do
  if held[i] == ARGV[4] then
    played = i
    break
  end
end
if played == 0 then return {-3} end
local rest = {}
for i = played + 1, #held do rest[#rest + 1] = held[i] end
if #rest == 0 then redis.call('HDEL', KEYS[4], client) else redis.call('HSET', KEYS[4], client, table.concat(rest, ' ')) end
local games = tonumber(redis.call('HGET', KEYS[3], client) or '0')
local before = 0
if games > 0 then before = tonumber(redis.call('ZSCORE', KEYS[1], client) or '0') end
local points = math.min(MAXPOINTS, math.max(0, before + tonumber(ARGV[5])))
redis.call('HSET', KEYS[3], client, games + 1)
redis.call('HSET', KEYS[2], client, ARGV[3])
redis.call('ZADD', KEYS[1], points, client)
return rank(points, 1)
)lua";

// The games script with its bounds filled in.
std::string GamesScript() {
  std::string script = GAMES_SCRIPT;
  script.replace(script.find("MAXDEALS"), 8, std::to_string(MAX_HANDED_DEALS));
  script.replace(script.find("MAXPOINTS"), 9, std::to_string(MAX_POINTS));
  return script;
}

std::string DealHex(uint64_t deal) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(deal));
  return text;
}

struct Reply {
  redisReply* reply = nullptr;
  ~Reply() { if (reply) freeReplyObject(reply); }
};

timeval Seconds(int seconds) { return timeval{seconds, 0}; }

}  // namespace

bool ParseRedisAddress(const std::string& text, RedisAddress& address) {
  std::string host = text, port;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    host = text.substr(1, close - 1);
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return false;
      port = text.substr(close + 2);
    }
  } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
    if (text.find(':') != colon) return false;  // a bare IPv6 address needs brackets
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (host.empty()) return false;
  address.host = host;
  if (!port.empty()) {
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) return false;
    address.port = value;
  }
  return true;
}

RedisStore::RedisStore(RedisAddress address)
    : address_(std::move(address)),
      keysKey_(address_.key + ":keys"),
      sequencesKey_(address_.key + ":seq"),
      gamesKey_(address_.key + ":games"),
      dealsKey_(address_.key + ":deals") {
  std::string error;
  if (!Connect(error)) throw std::runtime_error(error);
}

RedisStore::~RedisStore() { Disconnect(); }

void RedisStore::Disconnect() {
  if (context_) redisFree(context_);
  context_ = nullptr;
}

bool RedisStore::Connect(std::string& error) {
  Disconnect();
  const std::string where = "Redis at " + address_.host + ":" + std::to_string(address_.port);
  context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, Seconds(2));
  if (context_ == nullptr || context_->err) {
    error = "cannot connect to " + where + (context_ ? std::string(": ") + context_->errstr : "");
    Disconnect();
    return false;
  }
  redisSetTimeout(context_, Seconds(5));  // a stuck Redis fails the batch instead of hanging it
  // A Redis reached over the network should ask for a password (requirepass). It comes from the
  // environment, not the command line, so that it shows in no process list and no log.
  if (const char* password = std::getenv("RUMMY_REDIS_PASSWORD"); password && *password) {
    Reply auth{static_cast<redisReply*>(redisCommand(context_, "AUTH %s", password))};
    if (auth.reply == nullptr || auth.reply->type == REDIS_REPLY_ERROR) {
      error = "Redis refused the password of RUMMY_REDIS_PASSWORD at " + where;
      Disconnect();
      return false;
    }
  }
  const std::string games = GamesScript();
  for (auto [script, sha] : {std::pair{SCRIPT, &sha_}, std::pair{games.c_str(), &gamesSha_}}) {
    Reply loaded{static_cast<redisReply*>(redisCommand(context_, "SCRIPT LOAD %s", script))};
    if (loaded.reply == nullptr || loaded.reply->type != REDIS_REPLY_STRING) {
      error = "cannot load the ranking scripts into " + where +
              (loaded.reply && loaded.reply->type == REDIS_REPLY_ERROR ? std::string(": ") + loaded.reply->str : "");
      Disconnect();
      return false;
    }
    sha->assign(loaded.reply->str, loaded.reply->len);
  }
  return true;
}

int64_t RedisStore::Count() {
  std::string error;
  if (!context_ && !Connect(error)) return -1;
  Reply count{static_cast<redisReply*>(redisCommand(context_, "ZCARD %b", address_.key.data(), address_.key.size()))};
  return count.reply && count.reply->type == REDIS_REPLY_INTEGER ? count.reply->integer : -1;
}

bool RedisStore::Failed(std::string_view what) {
  errors_.Report(std::string(what) + (context_ && context_->err ? std::string(": ") + context_->errstr : ""));
  Disconnect();
  return false;
}

void RedisStore::RecordAndRank(std::span<const Report> reports, std::span<Answer> answers) {
  for (Answer& answer : answers) answer.ok = false;
  std::string error;
  if (!context_ && !Connect(error)) {
    errors_.Report(error);
    return;
  }
  // In runs that end at a registration, so that a report sees the keys registered before it.
  for (size_t from = 0; from < reports.size();) {
    if (reports[from].kind == RequestKind::Registration) {
      if (!Register(reports[from], answers[from])) return;
      ++from;
      continue;
    }
    size_t end = from;
    while (end < reports.size() && reports[end].kind != RequestKind::Registration) ++end;
    if (!RecordReports(reports.subspan(from, end - from), answers.subspan(from, end - from))) return;
    from = end;
  }
}

bool RedisStore::Register(const Report& registration, Answer& answer) {
  // HSETNX binds the key unless the number has one; either way HGET then gives the number's key.
  const std::string client = std::to_string(registration.client);
  const std::string key = zolb::core::ToHex(registration.proof.data(), registration.proof.size());
  redisAppendCommand(context_, "HSETNX %b %b %b", keysKey_.data(), keysKey_.size(), client.data(), client.size(),
                     key.data(), key.size());
  redisAppendCommand(context_, "HGET %b %b", keysKey_.data(), keysKey_.size(), client.data(), client.size());
  Reply set, bound;
  if (redisGetReply(context_, reinterpret_cast<void**>(&set.reply)) != REDIS_OK ||
      redisGetReply(context_, reinterpret_cast<void**>(&bound.reply)) != REDIS_OK)
    return Failed("Redis failed");
  Binding binding;
  if (bound.reply->type != REDIS_REPLY_STRING ||
      !zolb::core::FromHex(std::string_view(bound.reply->str, bound.reply->len), binding.key.data(), binding.key.size())) {
    errors_.Report("Redis holds no readable key for client " + client + " in " + keysKey_);
    return true;  // this request fails (503), the others go on
  }
  keys_[registration.client] = binding.key;
  answer.verdict = Decide(registration, &binding);
  answer.ok = true;
  return true;
}

bool RedisStore::FetchKeys(std::span<const Report> reports) {
  if (keys_.size() > MAX_CACHED_KEYS) keys_.clear();
  std::vector<std::string> words{"HMGET", keysKey_};
  std::vector<int32_t> asked;
  for (const Report& report : reports) {
    if (report.kind == RequestKind::PlainReport || report.kind == RequestKind::Registration ||
        keys_.contains(report.client))
      continue;
    asked.push_back(report.client);
    words.push_back(std::to_string(report.client));
  }
  if (asked.empty()) return true;
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& word : words) {
    argv.push_back(word.data());
    lengths.push_back(word.size());
  }
  Reply found{static_cast<redisReply*>(redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()))};
  if (found.reply == nullptr) return Failed("Redis failed");
  if (found.reply->type != REDIS_REPLY_ARRAY || found.reply->elements != asked.size()) {
    errors_.Report("Redis answered the keys with an unexpected reply");
    return false;
  }
  for (size_t i = 0; i < asked.size(); ++i) {
    const redisReply* key = found.reply->element[i];
    zolb::core::RankKey bytes;
    if (key->type == REDIS_REPLY_STRING && zolb::core::FromHex(std::string_view(key->str, key->len), bytes.data(), bytes.size()))
      keys_[asked[i]] = bytes;
  }
  return true;
}

bool RedisStore::RecordReports(std::span<const Report> reports, std::span<Answer> answers) {
  if (!FetchKeys(reports)) return false;
  // The proofs are checked here; a script records a report and checks its report number (or,
  // for a plain one, that the number has no key) in one step inside Redis, as it does a game
  // with its deal.
  std::vector<size_t> sent;
  for (size_t i = 0; i < reports.size(); ++i) {
    if (reports[i].kind == RequestKind::PlainReport) {
      sent.push_back(i);
      continue;
    }
    const auto key = keys_.find(reports[i].client);
    const Binding binding{key == keys_.end() ? zolb::core::RankKey{} : key->second, 0};
    answers[i].verdict = Decide(reports[i], key == keys_.end() ? nullptr : &binding);
    const Verdict verdict = answers[i].verdict;
    if (verdict == Verdict::Ranked || verdict == Verdict::GameRanked || verdict == Verdict::DealsHandedOut ||
        verdict == Verdict::ProofHolds)
      sent.push_back(i);
    else
      answers[i].ok = true;
  }
  // Pipelined: all scripts go out, then the replies come back in order. A script flushed from
  // Redis (restart, SCRIPT FLUSH) answers NOSCRIPT from some report on, for all later ones
  // too; that tail is run again in order once the script is loaded again.
  size_t from = 0;
  for (int attempt = 0; attempt < 2 && from < sent.size(); ++attempt) {
    for (size_t s = from; s < sent.size(); ++s) Send(reports[sent[s]]);
    size_t retryFrom = sent.size();
    for (size_t s = from; s < sent.size(); ++s) {
      Reply reply;
      if (redisGetReply(context_, reinterpret_cast<void**>(&reply.reply)) != REDIS_OK) return Failed("Redis failed");
      const redisReply* r = reply.reply;
      if (r->type == REDIS_REPLY_ERROR && std::string_view(r->str, r->len).starts_with("NOSCRIPT")) {
        retryFrom = std::min(retryFrom, s);
        continue;
      }
      if (!Read(r, reports[sent[s]], answers[sent[s]]))
        errors_.Report("Redis answered an error: " +
                       (r->type == REDIS_REPLY_ERROR ? std::string(r->str, r->len) : std::string("unexpected reply")));
    }
    if (retryFrom == sent.size()) return true;
    from = retryFrom;
    std::string error;
    if (!Connect(error)) {  // loads the scripts again
      errors_.Report(error);
      return false;
    }
  }
  return true;
}

void RedisStore::Send(const Report& report) {
  std::vector<std::string> words;
  if (report.kind == RequestKind::GameProof) {
    // Only read: the script that records the game checks its number again.
    words = {"HGET", sequencesKey_, std::to_string(report.client)};
  } else if (report.kind == RequestKind::PlainReport || report.kind == RequestKind::ProvenReport) {
    const int32_t taken = report.kind == RequestKind::ProvenReport ? report.sequence : 0;
    words = {"EVALSHA", sha_, "4", address_.key, keysKey_, sequencesKey_, gamesKey_, std::to_string(report.client),
             std::to_string(report.points), std::to_string(taken)};
  } else {
    words = {"EVALSHA", gamesSha_, "4", address_.key, sequencesKey_, gamesKey_, dealsKey_, std::to_string(report.client)};
    if (report.kind == RequestKind::DealsRequest) {
      words.push_back("deals");
      for (size_t i = 0; i < MAX_HANDED_DEALS; ++i) words.push_back(DealHex(DrawDeal()));
    } else {
      words.insert(words.end(), {"game", std::to_string(report.sequence), report.deal ? DealHex(*report.deal) : "",
                                 std::to_string(report.points)});
    }
  }
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& word : words) {
    argv.push_back(word.data());
    lengths.push_back(word.size());
  }
  redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
}

bool RedisStore::Read(const redisReply* r, const Report& report, Answer& answer) {
  if (answer.verdict == Verdict::ProofHolds) {
    // The last report number taken, or nil for none yet.
    int64_t last = 0;
    if (r->type == REDIS_REPLY_STRING && !ParseDecimal(std::string_view(r->str, r->len), last)) return false;
    if (r->type != REDIS_REPLY_STRING && r->type != REDIS_REPLY_NIL) return false;
    if (report.sequence <= last) answer.verdict = Verdict::Replayed;
    return answer.ok = true;
  }
  if (r->type != REDIS_REPLY_ARRAY) return false;
  const auto number = [r](size_t i) { return r->element[i]->type == REDIS_REPLY_INTEGER ? r->element[i]->integer : 0; };
  answer.ok = true;
  if (answer.verdict == Verdict::DealsHandedOut) {
    for (size_t i = 0; i < r->elements; ++i) {
      uint64_t deal = 0;
      const redisReply* word = r->element[i];
      if (word->type != REDIS_REPLY_STRING ||
          std::from_chars(word->str, word->str + word->len, deal, 16).ptr != word->str + word->len)
        return answer.ok = false;
      answer.deals.push_back(deal);
    }
    return true;
  }
  if (r->elements == 1) {
    switch (number(0)) {
      case -1: answer.verdict = Verdict::NeedsProof; return true;
      case -2: answer.verdict = Verdict::Replayed; return true;
      case -3: answer.verdict = Verdict::DealUnknown; return true;
      case -4: answer.verdict = Verdict::PointsFromGames; return true;
    }
  } else if (r->elements == 3 && answer.verdict == Verdict::Ranked) {
    answer.rank = Rank{number(0), number(1), number(2)};
    return true;
  } else if (r->elements == 5 && answer.verdict == Verdict::GameRanked) {
    answer.rank = Rank{number(0), number(1), number(2)};
    answer.points = number(3);
    if (number(4) == 0) answer.verdict = Verdict::GameUnranked;
    return true;
  }
  return answer.ok = false;
}

uint64_t RedisStore::DrawDeal() { return (uint64_t{dealSource_()} << 32) | dealSource_(); }

void RedisStore::Seed(const RedisAddress& address, int64_t count, uint64_t seed, int32_t maxPoints) {
  RedisStore store(address);
  redisContext* c = store.context_;
  Reply deleted{static_cast<redisReply*>(
      redisCommand(c, "DEL %b %b %b %b %b", address.key.data(), address.key.size(), store.keysKey_.data(),
                   store.keysKey_.size(), store.sequencesKey_.data(), store.sequencesKey_.size(),
                   store.gamesKey_.data(), store.gamesKey_.size(), store.dealsKey_.data(), store.dealsKey_.size()))};
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int32_t> points(0, maxPoints);
  constexpr int64_t CHUNK = 1000;
  int64_t commands = 0;
  for (int64_t first = 1; first <= count; first += CHUNK) {
    std::vector<std::string> words{"ZADD", address.key};
    for (int64_t client = first; client < first + CHUNK && client <= count; ++client) {
      words.push_back(std::to_string(points(random)));
      words.push_back(std::to_string(client));
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& word : words) {
      argv.push_back(word.data());
      lengths.push_back(word.size());
    }
    redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
    ++commands;
  }
  for (int64_t i = 0; i < commands; ++i) {
    Reply reply;
    if (redisGetReply(c, reinterpret_cast<void**>(&reply.reply)) != REDIS_OK || reply.reply->type == REDIS_REPLY_ERROR)
      throw std::runtime_error("Redis seeding failed");
  }
}

}  // namespace rummy::rank
