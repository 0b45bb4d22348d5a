// Who may write for a client number: the decision every backend takes for one request, given
// what it holds for the number (its registered key and the last report number taken). The store
// makes the decision stick: it binds the key of a Registered registration and records the points
// and report number of a Ranked report, in the same commit.
#pragma once

#include "server/Exchange.h"

namespace rummy::rank {

struct Binding {
  zolb::core::RankKey key{};
  int32_t sequence = 0;  // the last proven report taken; 0: none yet
};

// `binding` is nullptr for a number without a key. Keys and proofs are compared in constant time.
// A game that passes is GameRanked here; the store decides by its deal whether it is ranked. A
// game's proof that passes (before the replay) is ProofHolds.
Verdict Decide(const Report& request, const Binding* binding);

}  // namespace rummy::rank
