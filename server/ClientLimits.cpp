/*
 * Decides whether a client may open a connection, send a request or send a report. Each address or
 * client number maps to a shard, whose mutex is held while its entry is looked up and changed.
 * Entries appear on first use, and Prune removes those whose loss would change no later answer.
 */
#include "server/ClientLimits.h"

#include <netinet/in.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rummy::rank {

// An address of another family keeps the key of zeros, so all such peers share one entry. The IPv4
// part is built as a host-order number in both branches, which gives a client the same key on an
// IPv4 and on an IPv6 socket.
AddressKey KeyOf(const sockaddr_storage& address) {
  AddressKey key;
  if (address.ss_family == AF_INET) {
    key.low = ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr);
  } else if (address.ss_family == AF_INET6) {
    const auto& bytes = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr.s6_addr;
    static const uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(bytes, mapped, sizeof mapped) == 0) {  // an IPv4 client on an IPv6 socket
      key.low = (uint64_t{bytes[12]} << 24) | (uint64_t{bytes[13]} << 16) | (uint64_t{bytes[14]} << 8) | bytes[15];
    } else {
      std::memcpy(&key.high, bytes, 8);  // the /64 prefix: one host may hold a whole one
      key.low = 1ull << 63;              // apart from every IPv4 key
    }
  }
  return key;
}

int ClientLimits::Bucket::Take(double rate, double burst, Clock::time_point now) {
  if (tokens < 0) {
    tokens = burst;
  } else {
    // The refill is worked out from the time passed, so no timer is needed, and it is capped at
    // the burst however long the client was idle.
    tokens = std::min(burst, tokens + rate * std::chrono::duration<double>(now - last).count());
  }
  last = now;
  if (tokens >= 1) {
    tokens -= 1;
    return 0;
  }
  // The time until one whole token is there, rounded up: with 0.25 tokens at 0.5 per second, 0.75
  // / 0.5 = 1.5 becomes 2. The rate must be above 0, which the callers ensure.
  return std::max(1, static_cast<int>(std::ceil((1 - tokens) / rate)));
}

bool ClientLimits::Bucket::Full(double rate, double burst, Clock::time_point now) const {
  return tokens < 0 || tokens + rate * std::chrono::duration<double>(now - last).count() >= burst;
}

bool ClientLimits::Connect(const AddressKey& address) {
  if (options_.connectionsPerAddress <= 0) return true;
  AddressShard& shard = ShardOf(address);
  std::lock_guard lock(shard.mutex);
  AddressEntry& entry = shard.entries[address];
  if (entry.connections >= options_.connectionsPerAddress) return false;
  ++entry.connections;
  return true;
}

// Call it only for a connection that Connect accepted; after a refusal it would free the place of
// another open one.
void ClientLimits::Disconnect(const AddressKey& address) {
  if (options_.connectionsPerAddress <= 0) return;
  AddressShard& shard = ShardOf(address);
  std::lock_guard lock(shard.mutex);
  if (auto found = shard.entries.find(address); found != shard.entries.end() && found->second.connections > 0)
    --found->second.connections;
}

int ClientLimits::RequestWait(const AddressKey& address, Clock::time_point now) {
  const double rate = options_.requestsPerSecond;
  if (rate <= 0) return 0;
  AddressShard& shard = ShardOf(address);
  std::lock_guard lock(shard.mutex);
  return shard.entries[address].requests.Take(rate, rate, now);
}

int ClientLimits::ReportWait(int32_t client, Clock::time_point now) {
  const double perMinute = options_.reportsPerMinute;
  if (perMinute <= 0) return 0;
  ClientShard& shard = clients_[static_cast<uint32_t>(client) % kShards];
  std::lock_guard lock(shard.mutex);
  return shard.entries[client].Take(perMinute / 60, perMinute, now);
}

void ClientLimits::Prune(Clock::time_point now) {
  const double requestRate = options_.requestsPerSecond, reportRate = options_.reportsPerMinute / 60;
  for (AddressShard& shard : addresses_) {
    std::lock_guard lock(shard.mutex);
    // An entry made by Connect alone has an unused bucket, which counts as full, so it goes once
    // its connections are closed.
    std::erase_if(shard.entries, [&](const auto& item) {
      return item.second.connections == 0 && item.second.requests.Full(requestRate, requestRate, now);
    });
  }
  for (ClientShard& shard : clients_) {
    std::lock_guard lock(shard.mutex);
    std::erase_if(shard.entries, [&](const auto& item) { return item.second.Full(reportRate, options_.reportsPerMinute, now); });
  }
}

// Shards are locked one after another, so the sum is no snapshot while other threads are at work.
size_t ClientLimits::Size() {
  size_t size = 0;
  for (AddressShard& shard : addresses_) {
    std::lock_guard lock(shard.mutex);
    size += shard.entries.size();
  }
  for (ClientShard& shard : clients_) {
    std::lock_guard lock(shard.mutex);
    size += shard.entries.size();
  }
  return size;
}

}  // namespace rummy::rank
