// The game's world-rank exchange, seen from the service: what a report is, what its answer holds, how
// a request target is read and checked, and the JSON texts of the answers. No I/O here, so the
// rules of the exchange are tested on their own.
//
// Semantics (fixed here, used by every backend):
// - A report records the client's points; the latest report of a client number replaces its
//   earlier one. A client number never seen before ("unknown client") is recorded and ranked.
// - place = the number of installations with strictly more points (ties share a place, the best
//   installation has place 0).
// - pointsForUpgrade = (the smallest points value strictly greater than the client's) - the
//   client's points; 0 when nobody has more.
// - overallPlaces = the number of ranked installations after recording this report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rummy::rank {

inline constexpr int64_t MIN_CLIENT = 1;
inline constexpr int64_t MAX_CLIENT = 2147483646;
inline constexpr int64_t MIN_POINTS = 0;
inline constexpr int64_t MAX_POINTS = 2147483647;
inline constexpr int EXCHANGE_VERSION = 2;

struct Report {
  int32_t client = 0;
  int32_t points = 0;
};

struct Rank {
  int64_t place = 0;
  int64_t pointsForUpgrade = 0;
  int64_t overallPlaces = 0;
  friend bool operator==(const Rank&, const Rank&) = default;
};

// What a request asks for, decided from its method and target alone.
struct Routed {
  int status = 0;  // 0: a valid report in `report`; otherwise the HTTP status to answer
  Report report;
  std::string body;  // the JSON error text when status != 0
};

// `scorePath` is the base path + "/score" (for example "/rummy/score"). Targets in origin form
// ("/rummy/score?v=2&clid=7&p=10") and absolute form ("http://host/rummy/score?...") are read;
// query values are percent-decoded. Unknown parameters are ignored; a repeated one is malformed.
Routed Route(std::string_view method, std::string_view target, std::string_view scorePath);

// Reads a decimal whole number of digits only (no sign, no spaces, at most 10 digits after
// leading zeros); false for anything else.
bool ParseDecimal(std::string_view text, int64_t& value);

// Percent-decodes `text` into `out`; false for a broken escape. '+' stays '+'.
bool PercentDecode(std::string_view text, std::string& out);

std::string RankJson(const Rank& rank);
std::string ErrorJson(std::string_view message);
const char* StatusText(int status);

}  // namespace rummy::rank
