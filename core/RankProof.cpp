#include "core/RankProof.h"

namespace zolb::core {

std::string RankReportText(int64_t client, int64_t points, int64_t sequence) {
  return "rummy-score\n3\n" + std::to_string(client) + "\n" + std::to_string(points) + "\n" + std::to_string(sequence);
}

Digest256 RankReportProof(const RankKey& key, int64_t client, int64_t points, int64_t sequence) {
  return HmacSha256(key.data(), key.size(), RankReportText(client, points, sequence));
}

}  // namespace zolb::core
