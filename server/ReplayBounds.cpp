/*
 * Counts games in total and per client under one mutex, so that a check and its increment happen
 * as one step.
 */
#include "server/ReplayBounds.h"

namespace rummy::rank {

ReplayBounds::Taken ReplayBounds::Take(int32_t client) {
  std::lock_guard lock(mutex_);
  // Tested before the map is touched, so a full server adds no zero entry for the client.
  if (limits_.total > 0 && total_ >= limits_.total) return Taken::ServerFull;
  int& held = perClient_[client];
  if (limits_.perInstallation > 0 && held >= limits_.perInstallation) return Taken::InstallationFull;
  ++held;
  ++total_;
  return Taken::Yes;
}

void ReplayBounds::Give(int32_t client) {
  std::lock_guard lock(mutex_);
  const auto held = perClient_.find(client);
  if (held == perClient_.end()) return;
  --total_;
  if (--held->second <= 0) perClient_.erase(held);
}

int ReplayBounds::Queued() {
  std::lock_guard lock(mutex_);
  return total_;
}

}  // namespace rummy::rank
