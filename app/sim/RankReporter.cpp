/*
 * Plays the part of one installation towards a rank server: it registers, fetches deals in batches
 * and posts finished games, counting what the server says to them. Start must succeed first,
 * because it draws the client number and key that go into the later proofs. NextDeal and Send each
 * keep a counter of their own that rises with each request they make. The requests go through
 * Exchange, which blocks the caller while the server asks for patience.
 */
#include "app/sim/RankReporter.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

namespace rummy::sim {

namespace {

constexpr int64_t MOST_CLIENT = 2147483646, MOST_POINTS = 2147483647;
constexpr size_t KEPT_REFUSALS = 5;

std::string Hex(const zolb::core::Digest256& bytes) { return zolb::core::ToHex(bytes.data(), bytes.size()); }

std::string AnswerText(const HttpAnswer& answer) {
  if (answer.status == 0) return answer.error;
  return "HTTP " + std::to_string(answer.status) + " " + answer.body;
}

}  // namespace

RankReporter::RankReporter(HttpUrl url) : _url(std::move(url)) {}

// Other statuses go back at once, also 0 for no answer. If the twentieth try still gets 429 or
// 503, that answer is returned and the callers take it as a failure.
HttpAnswer RankReporter::Exchange(std::string_view method, const std::string& target, std::string_view body) {
  HttpAnswer answer;
  for (int attempt = 0; attempt < 20; ++attempt) {
    answer = HttpExchange(_url, method, _url.path + target, body);
    if (answer.status != 429 && answer.status != 503) return answer;
    // A missing or unreadable Retry-After leaves 0, which would repeat the request without a
    // pause; hence one second at least.
    std::this_thread::sleep_for(std::chrono::seconds(std::max(answer.retryAfter, 1)));
  }
  return answer;
}

bool RankReporter::Start(std::string& error) {
  std::random_device random;
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The remainder is 0 to 2147483645, so the number drawn is 1 to 2147483646 and never 0.
    _client = 1 + static_cast<int64_t>(((uint64_t{random()} << 32) | random()) % MOST_CLIENT);
    for (uint8_t& byte : _key) byte = static_cast<uint8_t>(random());
    const HttpAnswer answer = Exchange(
        "GET", "/register?v=3&clid=" + std::to_string(_client) + "&key=" + zolb::core::ToHex(_key.data(), _key.size()));
    if (answer.status == 200) return true;
    if (answer.status != 409) {  // 409: the number is another installation's; draw again
      error = "the rank server does not register the installation: " + AnswerText(answer);
      return false;
    }
  }
  error = "the rank server gives every client number drawn to others";
  return false;
}

std::optional<uint64_t> RankReporter::NextDeal(std::string& error) {
  if (_deals.empty()) {
    // The nonce rises before the request, so a batch that fails uses its number up as well.
    ++_nonce;
    const std::string mac = Hex(zolb::core::RankDealsProof(_key, _client, _nonce));
    const HttpAnswer answer = Exchange(
        "GET", "/deals?v=4&clid=" + std::to_string(_client) + "&nonce=" + std::to_string(_nonce) + "&mac=" + mac);
    // With exceptions off, a body that is not JSON becomes a discarded value, which fails
    // is_object below instead of throwing.
    const nlohmann::json deals = nlohmann::json::parse(answer.body, nullptr, false);
    if (answer.status == 200 && deals.is_object() && deals.contains("deals") && deals["deals"].is_array()) {
      for (const auto& deal : deals["deals"]) {
        uint64_t value = 0;
        const std::string text = deal.is_string() ? deal.get<std::string>() : "";
        // The whole text must be hexadecimal: "1f" gives 31, while "1g" stops early and is
        // skipped.
        if (std::from_chars(text.data(), text.data() + text.size(), value, 16).ptr == text.data() + text.size() &&
            !text.empty())
          _deals.push_back(value);
      }
    }
    if (_deals.empty()) {
      error = "the rank server hands out no deals: " + AnswerText(answer);
      return std::nullopt;
    }
  }
  const uint64_t deal = _deals.front();
  _deals.pop_front();
  return deal;
}

void RankReporter::Send(int32_t game, const std::string& record, int32_t points) {
  ++_sequence;
  // The proof is made from the hash of `record`, so the body posted must be that same string, byte
  // for byte.
  const zolb::core::Digest256 proof =
      zolb::core::RankGameProof(_key, _client, _sequence, zolb::core::Sha256::Of(record));
  const HttpAnswer answer = Exchange("POST", "/game?v=4&clid=" + std::to_string(_client) + "&seq=" +
                                                 std::to_string(_sequence) + "&mac=" + Hex(proof),
                                     record);
  const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  const bool ranked = answer.status == 200 && body.is_object() && body.value("ranked", false);
  if (!ranked) return Refused(game, AnswerText(answer));
  ++_counts.accepted;
  // The sum is bounded after each game, not once at the end: totals of 10, -30 and 5 give 10, 0
  // and 5. The order of the games therefore matters.
  _counts.gamesPoints = std::clamp<int64_t>(_counts.gamesPoints + points, 0, MOST_POINTS);
  // An answer without points gives -1, which can't equal a sum that never falls below 0, so
  // RunSimulation's comparison fails unless a later answer brings points.
  _counts.serverPoints = body.value("points", int64_t{-1});
}

void RankReporter::Refused(int32_t game, const std::string& why) {
  ++_counts.refused;
  if (_counts.refusals.size() < KEPT_REFUSALS) _counts.refusals.push_back("game " + std::to_string(game) + ": " + why);
}

}  // namespace rummy::sim
