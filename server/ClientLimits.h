// What one client may take of the server: open connections per address, requests per address
// and reports per installation, each a token bucket (a rate with a burst of the same size:
// one second of requests, one minute of reports). Shared by every event loop; the tables are
// split in shards with a lock each, so loops seldom wait for one another.
//
// An address is an IPv4 address, or the /64 prefix of an IPv6 one (what one line or one host
// gets); behind a proxy every client has the proxy's address, so the proxy must limit then.
// Entries that hold nothing (no connection, a full bucket) are dropped by Prune, so the tables
// hold only the clients active within the last interval.
#pragma once

#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace rummy::rank {

struct LimitOptions {
  int connectionsPerAddress = 64;  // 0: no bound
  double requestsPerSecond = 100;  // per address; 0: no bound
  double reportsPerMinute = 60;    // per installation; 0: no bound
};

struct AddressKey {
  uint64_t high = 0, low = 0;
  friend bool operator==(const AddressKey&, const AddressKey&) = default;
};
// The key of a peer's address (a sockaddr_in or sockaddr_in6).
AddressKey KeyOf(const sockaddr_storage& address);

class ClientLimits {
 public:
  using Clock = std::chrono::steady_clock;
  explicit ClientLimits(LimitOptions options) : options_(options) {}

  // A connection from `address` may stay (true; Disconnect when it closes) or not (false).
  bool Connect(const AddressKey& address);
  void Disconnect(const AddressKey& address);
  // 0: the request (or report) may go; otherwise the seconds to wait before the next one.
  int RequestWait(const AddressKey& address, Clock::time_point now);
  int ReportWait(int32_t client, Clock::time_point now);
  // Forgets the clients that hold nothing.
  void Prune(Clock::time_point now);
  // Entries kept, for tests.
  size_t Size();

 private:
  struct Bucket {
    double tokens = -1;  // -1: full (not used yet)
    Clock::time_point last;
    // Takes one token at `rate` per second with `burst` tokens at most: 0, or the seconds to wait.
    int Take(double rate, double burst, Clock::time_point now);
    bool Full(double rate, double burst, Clock::time_point now) const;
  };
  struct AddressEntry {
    int connections = 0;
    Bucket requests;
  };
  struct AddressHash {
    size_t operator()(const AddressKey& k) const { return std::hash<uint64_t>()(k.high * 0x9E3779B97F4A7C15ull ^ k.low); }
  };
  static constexpr size_t kShards = 16;
  template <typename Map>
  struct Shard {
    std::mutex mutex;
    Map entries;
  };
  using AddressShard = Shard<std::unordered_map<AddressKey, AddressEntry, AddressHash>>;
  using ClientShard = Shard<std::unordered_map<int32_t, Bucket>>;
  AddressShard& ShardOf(const AddressKey& key) { return addresses_[AddressHash()(key) % kShards]; }

  LimitOptions options_;
  std::array<AddressShard, kShards> addresses_;
  std::array<ClientShard, kShards> clients_;
};

}  // namespace rummy::rank
