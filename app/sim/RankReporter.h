// rummy-sim --report: the games' side of the rank server's exchange of replayed games, as the
// game speaks it. One installation of its own (a new client number and key, registered first)
// asks for deals ahead and sends each finished game's record with its proof; a 429 or 503 is
// waited out as its Retry-After says, so that the tool paces itself to the server's bounds.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/HttpClient.h"
#include "core/RankProof.h"

namespace rummy::sim {

struct ReportCounts {
  int32_t accepted = 0;  // ranked by the server
  int32_t refused = 0;   // any other answer, or none
  int64_t gamesPoints = 0;   // seat 0's totals of the accepted games, as the server bounds a sum
  int64_t serverPoints = 0;  // the installation's points in the server's last answer
  std::vector<std::string> refusals;  // the first few, with the server's reasons
};

class RankReporter {
 public:
  explicit RankReporter(HttpUrl url);

  // Registers the installation; false with `error` when the server cannot take it.
  bool Start(std::string& error);
  // The next deal the server handed out; none (with `error`) when it gives none.
  std::optional<uint64_t> NextDeal(std::string& error);
  // Sends a finished game's record, `points` being seat 0's total as the game counted it.
  void Send(int32_t game, const std::string& record, int32_t points);

  const ReportCounts& counts() const { return _counts; }
  int64_t client() const { return _client; }

 private:
  // The exchange, waiting out 429 and 503 a few times.
  HttpAnswer Exchange(std::string_view method, const std::string& target, std::string_view body = {});
  void Refused(int32_t game, const std::string& why);

  HttpUrl _url;
  int64_t _client = 0;
  zolb::core::RankKey _key{};
  int64_t _nonce = 0, _sequence = 0;
  std::deque<uint64_t> _deals;
  ReportCounts _counts;
};

}  // namespace rummy::sim
