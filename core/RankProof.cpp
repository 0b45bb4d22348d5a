/*
 * Builds the texts of three kinds of message and computes an HMAC-SHA256 over each with the
 * client's key. Each proof covers exactly what its text function returns, so changing a text
 * invalidates proofs made from the old one. The differing first lines keep the three kinds apart.
 */
#include "core/RankProof.h"

namespace zolb::core {

std::string RankReportText(int64_t client, int64_t points, int64_t sequence) {
  // The line breaks keep fields apart: 1 and 23 cannot read as 12 and 3.
  return "rummy-score\n3\n" + std::to_string(client) + "\n" + std::to_string(points) + "\n" + std::to_string(sequence);
}

Digest256 RankReportProof(const RankKey& key, int64_t client, int64_t points, int64_t sequence) {
  return HmacSha256(key.data(), key.size(), RankReportText(client, points, sequence));
}

std::string RankDealsText(int64_t client, int64_t nonce) {
  return "rummy-deals\n4\n" + std::to_string(client) + "\n" + std::to_string(nonce);
}

Digest256 RankDealsProof(const RankKey& key, int64_t client, int64_t nonce) {
  return HmacSha256(key.data(), key.size(), RankDealsText(client, nonce));
}

std::string RankGameText(int64_t client, int64_t sequence, const Digest256& record) {
  return "rummy-game\n4\n" + std::to_string(client) + "\n" + std::to_string(sequence) + "\n" +
         ToHex(record.data(), record.size());
}

Digest256 RankGameProof(const RankKey& key, int64_t client, int64_t sequence, const Digest256& record) {
  return HmacSha256(key.data(), key.size(), RankGameText(client, sequence, record));
}

}  // namespace zolb::core
