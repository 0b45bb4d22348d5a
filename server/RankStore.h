// A place where reports are recorded and ranked: the embedded SQLite file with its in-memory
// index, or a Redis sorted set shared by several servers. The server's worker threads each own
// one store object and hand it batches of reports (group commit): a batch is written in one go,
// and its answers are sent only after RecordAndRank has returned, when the batch is durable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "server/Exchange.h"

namespace rummy::rank {

// The rank when Ranked, GameRanked or GameUnranked; the deals when DealsHandedOut.
struct Answer : Answered {
  bool ok = false;  // false: the store failed and this request changed nothing (503)
  Verdict verdict = Verdict::Ranked;
};

class RankStore {
 public:
  virtual ~RankStore() = default;
  // Decides each request (Ownership.h) in their order, records what it accepts and ranks each
  // report right after its own recording, so a batch answers exactly as the same requests one
  // by one would. `answers` has the size of `reports`. When this returns, every request answered
  // ok is durable. Errors are logged here.
  virtual void RecordAndRank(std::span<const Report> reports, std::span<Answer> answers) = 0;
  // Called by the worker when no report came for a while: time for housekeeping.
  virtual void Idle() {}
  // The number of ranked installations (for the start line).
  virtual int64_t Count() = 0;
};

}  // namespace rummy::rank
