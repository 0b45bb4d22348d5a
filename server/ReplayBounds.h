// How many games' records may wait for a replay thread or be replayed at once: in all, and of
// one installation, so that one installation (with many connections) cannot fill the queue and
// hold up every other game. Taken by the event loops once a game's proof holds, given back by
// the replay thread when the game is replayed.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace rummy::rank {

struct ReplayLimits {
  int total = 256;            // 0: no bound
  int perInstallation = 2;    // 0: no bound
};

class ReplayBounds {
 public:
  enum class Taken : uint8_t { Yes, InstallationFull, ServerFull };
  explicit ReplayBounds(ReplayLimits limits) : limits_(limits) {}

  // A place for a game of `client`, or why not; Give it back when Yes.
  Taken Take(int32_t client);
  void Give(int32_t client);
  int Queued();

 private:
  ReplayLimits limits_;
  std::mutex mutex_;
  int total_ = 0;
  std::unordered_map<int32_t, int> perClient_;  // only installations with a game in the queue
};

}  // namespace rummy::rank
