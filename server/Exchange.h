// The game's world-rank exchange, seen from the service: what a report is, what its answer holds, how
// a request target is read and checked, and the JSON texts of the answers. No I/O here, so the
// rules of the exchange are tested on their own.
//
// Semantics (fixed here, used by every backend):
// - A report records the client's points; the latest report of a client number replaces its
//   earlier one.
// - Who may write (Ownership.h): an installation registers a key for its client number once
//   (<base>/register?v=3&clid=N&key=HEX); from then on only reports proven with that key count
//   (<base>/score?v=3&clid=N&p=P&seq=S&mac=HEX, see core/RankProof.h), each with a larger report
//   number than the last one taken. The plain report of older clients (v=2, no proof) is taken
//   only when the server allows it, and never for a number that has a key.
// - place = the number of installations with strictly more points (ties share a place, the best
//   installation has place 0).
// - pointsForUpgrade = (the smallest points value strictly greater than the client's) - the
//   client's points; 0 when nobody has more.
// - overallPlaces = the number of ranked installations after recording this report.
// - Replayed games (v=4): an installation asks for deals of ranked games
//   (<base>/deals?v=4&clid=N&nonce=S&mac=HEX) and holds up to MAX_HANDED_DEALS of them, the
//   same ones until it plays them; it sends the record of each finished game
//   (POST <base>/game?v=4&clid=N&seq=S&mac=HEX, the record as the body). The server replays the
//   record; a game of a deal it handed out adds seat 0's total to the installation's points
//   (and uses up that deal and the ones handed out before it); a game dealt on the device
//   alone is replayed and answered unranked. From its first ranked game on, an installation's
//   points are the sum of its games, and score reports no longer change them.
//   A game's proof and report number are checked before its record is replayed (GameProof),
//   so that only an installation's own key spends the server's replay time, and again when
//   the replayed game reaches its store, where only one of two games with one number counts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "core/RankProof.h"

namespace rummy::rank {

inline constexpr int64_t MIN_CLIENT = 1;
inline constexpr int64_t MAX_CLIENT = 2147483646;
inline constexpr int64_t MIN_POINTS = 0;
inline constexpr int64_t MAX_POINTS = 2147483647;
inline constexpr int64_t MIN_SEQUENCE = 1;
inline constexpr int64_t MAX_SEQUENCE = 2147483647;
inline constexpr int PLAIN_VERSION = 2;
inline constexpr int PROVEN_VERSION = 3;
inline constexpr int GAMES_VERSION = 4;
inline constexpr size_t MAX_HANDED_DEALS = 5;

enum class RequestKind : uint8_t {
  PlainReport,   // v=2: client and points only
  ProvenReport,  // v=3: with its report number and proof
  Registration,  // binds a key to a client number
  DealsRequest,  // v=4: the deals an installation holds, topped up
  GameReport,    // v=4: a finished game's record, replayed before it reaches a store
  GameProof,     // a game's proof alone, checked before its record is replayed; writes nothing
};

// One request for a store: a report, or a registration (`points` unused).
struct Report {
  int32_t client = 0;
  int32_t points = 0;
  RequestKind kind = RequestKind::PlainReport;
  int32_t sequence = 0;             // a proven report's number; a deals request's nonce
  zolb::core::Digest256 proof{};    // a proven report's HMAC; a registration's key
  // A game's: the SHA-256 of its record, and the deal it names (none: dealt on the device).
  // Its `points` are seat 0's total as the replay found it.
  zolb::core::Digest256 record{};
  std::optional<uint64_t> deal{};
};

struct Rank {
  int64_t place = 0;
  int64_t pointsForUpgrade = 0;
  int64_t overallPlaces = 0;
  friend bool operator==(const Rank&, const Rank&) = default;
};

// What became of a request that reached a store.
enum class Verdict : uint8_t {
  Ranked,         // recorded; the answer is the rank
  Registered,     // the key is the number's (now or already)
  NotRegistered,  // 401: a proven report for a number without a key
  ProofMismatch,  // 403: the proof is not that of the number's key
  Replayed,       // 403: the report number is not above the last one taken
  NumberTaken,    // 409: the number has another key
  NeedsProof,     // 403: a plain report for a number that has a key
  DealsHandedOut, // the deals the installation holds
  GameRanked,     // the game's points are added; the answer is the rank
  GameUnranked,   // a game dealt on the device: replayed, points unchanged; the rank
  DealUnknown,    // 403: the game's deal is not one the installation holds
  PointsFromGames,  // 403: a score report for an installation ranked by its games
  ProofHolds,     // a game's proof is its number's and its report number is new: replay it
};
int VerdictStatus(Verdict verdict);

// What a store answers beyond the verdict.
struct Answered {
  Rank rank;
  int64_t points = 0;             // a game's answer: the installation's points now
  std::vector<uint64_t> deals;    // a deals request's answer
};
// The answer's body: the rank, {"registered":true}, the deals or the error.
std::string VerdictJson(Verdict verdict, const Answered& answered);

// What a request asks for, decided from its method and target alone.
struct Routed {
  int status = 0;  // 0: a valid report in `report`; otherwise the HTTP status to answer
  Report report;
  std::string body;  // the JSON error text when status != 0
  const char* allow = "GET";  // the method of the path, for a 405
};

// The exchange's paths under the service's base path, and whether plain reports are taken.
struct Endpoints {
  std::string score, registration, deals, game;
  bool acceptPlainReports = false;
  static Endpoints Under(std::string_view base, bool acceptPlainReports = false);
};

// Targets in origin form ("/rummy/score?v=3&clid=7&...") and absolute form
// ("http://host/rummy/score?...") are read; query values are percent-decoded. Unknown parameters
// are ignored; a repeated one is malformed. A plain report where none are taken is 401. A
// game's route leaves its record's digest, deal and points to the one who reads its body.
Routed Route(std::string_view method, std::string_view target, const Endpoints& endpoints);

// The answer to a game whose record does not replay (or cannot be read): 422 with its reason.
std::string RecordRefusedJson(std::string_view reason);

// The target with the value of a registration's key replaced by "***", for the request log.
std::string WithoutSecrets(std::string_view target);

// Reads a decimal whole number of digits only (no sign, no spaces, at most 10 digits after
// leading zeros); false for anything else.
bool ParseDecimal(std::string_view text, int64_t& value);

// Percent-decodes `text` into `out`; false for a broken escape. '+' stays '+'.
bool PercentDecode(std::string_view text, std::string& out);

std::string RankJson(const Rank& rank);
std::string ErrorJson(std::string_view message);
const char* StatusText(int status);

}  // namespace rummy::rank
