#include "server/RedisStore.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

namespace rummy::rank {
namespace {

// KEYS[1] the sorted set, ARGV[1] the client number, ARGV[2] the points.
// Returns {place, pointsForUpgrade, overallPlaces} as defined in Exchange.h.
constexpr const char* SCRIPT = R"lua(
local points = tonumber(ARGV[2])
redis.call('ZADD', KEYS[1], points, ARGV[1])
local above = redis.call('ZCOUNT', KEYS[1], '(' .. ARGV[2], '+inf')
local upgrade = 0
if above > 0 then
  local next = redis.call('ZRANGEBYSCORE', KEYS[1], '(' .. ARGV[2], '+inf', 'WITHSCORES', 'LIMIT', 0, 1)
  upgrade = tonumber(next[2]) - points
end
return {above, upgrade, redis.call('ZCARD', KEYS[1])}
)lua";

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

RedisStore::RedisStore(RedisAddress address) : address_(std::move(address)) {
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
  Reply loaded{static_cast<redisReply*>(redisCommand(context_, "SCRIPT LOAD %s", SCRIPT))};
  if (loaded.reply == nullptr || loaded.reply->type != REDIS_REPLY_STRING) {
    error = "cannot load the ranking script into " + where +
            (loaded.reply && loaded.reply->type == REDIS_REPLY_ERROR ? std::string(": ") + loaded.reply->str : "");
    Disconnect();
    return false;
  }
  sha_.assign(loaded.reply->str, loaded.reply->len);
  return true;
}

int64_t RedisStore::Count() {
  std::string error;
  if (!context_ && !Connect(error)) return -1;
  Reply count{static_cast<redisReply*>(redisCommand(context_, "ZCARD %b", address_.key.data(), address_.key.size()))};
  return count.reply && count.reply->type == REDIS_REPLY_INTEGER ? count.reply->integer : -1;
}

void RedisStore::RecordAndRank(std::span<const Report> reports, std::span<Answer> answers) {
  for (Answer& answer : answers) answer.ok = false;
  std::string error;
  if (!context_ && !Connect(error)) {
    errors_.Report(error);
    return;
  }
  // Pipelined: all scripts go out, then the replies come back in order. A script flushed from
  // Redis (restart, SCRIPT FLUSH) answers NOSCRIPT from some report on, for all later ones
  // too; that tail is run again in order once the script is loaded again.
  size_t from = 0;
  for (int attempt = 0; attempt < 2 && from < reports.size(); ++attempt) {
    char client[16], points[16];
    for (size_t i = from; i < reports.size(); ++i) {
      const size_t clientLength = std::to_chars(client, client + 16, reports[i].client).ptr - client;
      const size_t pointsLength = std::to_chars(points, points + 16, reports[i].points).ptr - points;
      redisAppendCommand(context_, "EVALSHA %b 1 %b %b %b", sha_.data(), sha_.size(), address_.key.data(),
                         address_.key.size(), client, clientLength, points, pointsLength);
    }
    size_t retryFrom = reports.size();
    for (size_t i = from; i < reports.size(); ++i) {
      Reply reply;
      if (redisGetReply(context_, reinterpret_cast<void**>(&reply.reply)) != REDIS_OK) {
        errors_.Report("Redis failed: " + std::string(context_->errstr));
        Disconnect();
        return;
      }
      const redisReply* r = reply.reply;
      if (r->type == REDIS_REPLY_ARRAY && r->elements == 3) {
        answers[i].ok = true;
        answers[i].rank = Rank{r->element[0]->integer, r->element[1]->integer, r->element[2]->integer};
      } else if (r->type == REDIS_REPLY_ERROR && std::string_view(r->str, r->len).starts_with("NOSCRIPT")) {
        retryFrom = std::min(retryFrom, i);
      } else {
        errors_.Report("Redis answered an error: " +
                       (r->type == REDIS_REPLY_ERROR ? std::string(r->str, r->len) : std::string("unexpected reply")));
      }
    }
    if (retryFrom == reports.size()) return;
    from = retryFrom;
    if (!Connect(error)) {  // loads the script again
      errors_.Report(error);
      return;
    }
  }
}

void RedisStore::Seed(const RedisAddress& address, int64_t count, uint64_t seed, int32_t maxPoints) {
  RedisStore store(address);
  redisContext* c = store.context_;
  Reply deleted{static_cast<redisReply*>(redisCommand(c, "DEL %b", address.key.data(), address.key.size()))};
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
