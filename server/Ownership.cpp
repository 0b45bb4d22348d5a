/*
 * Judges one request against the key and last sequence held for its client number, and returns a
 * verdict without storing anything. Each case first settles what a missing binding means, then
 * compares either the key itself or a proof recomputed from the stored key. Where replays matter,
 * the sequence is compared last, so Replayed is only answered to a request whose proof matched.
 */
#include "server/Ownership.h"

namespace rummy::rank {

using zolb::core::EqualInConstantTime;

Verdict Decide(const Report& request, const Binding* binding) {
  switch (request.kind) {
    case RequestKind::Registration:
      // The same key again is a registration whose answer was lost: it stays registered.
      if (binding == nullptr) return Verdict::Registered;
      return EqualInConstantTime(binding->key.data(), request.proof.data(), binding->key.size()) ? Verdict::Registered
                                                                                                 : Verdict::NumberTaken;
    case RequestKind::PlainReport:
      return binding == nullptr ? Verdict::Ranked : Verdict::NeedsProof;
    case RequestKind::DealsRequest: {
      // A copied request only shows the installation's deals again, which only its key can
      // play: its nonce is not checked against earlier ones.
      if (binding == nullptr) return Verdict::NotRegistered;
      // The digest is rebuilt from the stored key and the request's own client and sequence, so a
      // proof made for another client or sequence does not match.
      const zolb::core::Digest256 expected = zolb::core::RankDealsProof(binding->key, request.client, request.sequence);
      return EqualInConstantTime(expected.data(), request.proof.data(), expected.size()) ? Verdict::DealsHandedOut
                                                                                         : Verdict::ProofMismatch;
    }
    case RequestKind::GameProof:
    case RequestKind::GameReport: {
      if (binding == nullptr) return Verdict::NotRegistered;
      // Both kinds are checked against the same digest, which also covers the record, so a proof
      // made for one record fails with another.
      const zolb::core::Digest256 expected =
          zolb::core::RankGameProof(binding->key, request.client, request.sequence, request.record);
      if (!EqualInConstantTime(expected.data(), request.proof.data(), expected.size())) return Verdict::ProofMismatch;
      // With 7 stored, 6 and 7 are Replayed and 8 passes. A fresh binding holds 0, so the first
      // sequence must be at least 1.
      if (request.sequence <= binding->sequence) return Verdict::Replayed;
      return request.kind == RequestKind::GameProof ? Verdict::ProofHolds : Verdict::GameRanked;
    }
    case RequestKind::ProvenReport: {
      if (binding == nullptr) return Verdict::NotRegistered;
      const zolb::core::Digest256 expected =
          zolb::core::RankReportProof(binding->key, request.client, request.points, request.sequence);
      if (!EqualInConstantTime(expected.data(), request.proof.data(), expected.size())) return Verdict::ProofMismatch;
      return request.sequence > binding->sequence ? Verdict::Ranked : Verdict::Replayed;
    }
  }
  // Each case above returns, so only a kind outside them gets here, and it is refused.
  return Verdict::ProofMismatch;
}

}  // namespace rummy::rank
