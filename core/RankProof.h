// The proof that a world-rank report comes from the installation that owns its client number.
// The installation makes a random key on first use and registers it once for its number; each
// report then carries a report number that only grows (so a copied report cannot be sent again)
// and an HMAC-SHA256 with that key over the report's fields. The game and the rank server both
// build the proof here, so they always agree on the text it covers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Sha256.h"

namespace zolb::core {

inline constexpr size_t RANK_KEY_BYTES = 32;
using RankKey = std::array<uint8_t, RANK_KEY_BYTES>;

// The exact text the proof covers; each field in decimal on a line of its own.
std::string RankReportText(int64_t client, int64_t points, int64_t sequence);
Digest256 RankReportProof(const RankKey& key, int64_t client, int64_t points, int64_t sequence);

// The proof of a request for deals of ranked games; `nonce` makes each request's proof new.
std::string RankDealsText(int64_t client, int64_t nonce);
Digest256 RankDealsProof(const RankKey& key, int64_t client, int64_t nonce);

// The proof of a finished game's record sent for ranking: it covers the record's SHA-256
// (`record`, Sha256::Of the record's text), so
// the record cannot be changed on the way, and a report number as a score report's.
std::string RankGameText(int64_t client, int64_t sequence, const Digest256& record);
Digest256 RankGameProof(const RankKey& key, int64_t client, int64_t sequence, const Digest256& record);

}  // namespace zolb::core
