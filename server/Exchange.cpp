/*
 * Turns a request's method and target into a checked Report or a ready error answer, and a verdict
 * into its HTTP status and JSON body. Route picks the endpoint from the path, reads the query into
 * a Query and takes the numbers and hexadecimal proofs from it through Number and Bytes. A Routed
 * with status 0 carries a report to act on; any other status is final. The proof is only parsed
 * here, not compared with anything. Nothing is kept between calls.
 */
#include "server/Exchange.h"

#include <charconv>
#include <cstdio>
#include <algorithm>
#include <optional>

namespace rummy::rank {
namespace {

using zolb::core::HexDigitValue;

Routed Error(int status, std::string_view message) { return Routed{status, {}, ErrorJson(message)}; }

// A JSON string of `text`: quotes, backslashes and control bytes escaped.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // The cast to unsigned char matters where char is signed: bytes from 0x80 on would be
      // negative, fall below 0x20 and be escaped, breaking UTF-8 text.
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A parameter given twice is marked, not settled by taking the first or last; Number and Bytes
// then refuse it. An absent value differs from an empty one.
struct Parameter {
  std::optional<std::string> value;
  bool repeated = false;
};

// The parameters the exchange knows; others are ignored.
struct Query {
  Parameter v, clid, p, seq, mac, key, nonce;
  Parameter* Slot(std::string_view name) {
    if (name == "nonce") return &nonce;
    if (name == "v") return &v;
    if (name == "clid") return &clid;
    if (name == "p") return &p;
    if (name == "seq") return &seq;
    if (name == "mac") return &mac;
    if (name == "key") return &key;
    return nullptr;
  }
};

// Splits the query at '&' and fills the slots. Empty pairs, as in "v=3&&p=7" or after a last '&',
// are skipped. It returns false only for a broken percent escape, so missing or odd values are
// left to the callers.
bool ReadQuery(std::string_view query, Query& read) {
  std::string name, value;
  for (size_t start = 0; start <= query.size() && !query.empty();) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    // Names are decoded as well, so "%76=3" sets v. Since decoding comes before the slot is looked
    // up, a broken escape in an unknown parameter also fails the whole query.
    if (!PercentDecode(pair.substr(0, equals), name)) return false;
    if (!PercentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), value))
      return false;
    Parameter* slot = read.Slot(name);
    if (slot == nullptr) continue;
    if (slot->value) slot->repeated = true;
    slot->value = value;
  }
  return true;
}

// The bounds are inclusive, and value is meaningful only when the result is true. Callers narrow
// it to int32_t afterwards, so the range given here must fit that type.
bool Number(const Parameter& parameter, int64_t low, int64_t high, int64_t& value) {
  return parameter.value && !parameter.repeated && ParseDecimal(*parameter.value, value) && value >= low &&
         value <= high;
}

bool Bytes(const Parameter& parameter, zolb::core::Digest256& bytes) {
  return parameter.value && !parameter.repeated && zolb::core::FromHex(*parameter.value, bytes.data(), bytes.size());
}

// Drops "scheme://authority" from an absolute-form target.
std::string_view OriginForm(std::string_view target) {
  // A target that starts with '/' is left alone, since a "://" in it belongs to its path or query.
  // Calling front() is fine here because a successful find means the target isn't empty.
  if (const size_t scheme = target.find("://"); scheme != std::string_view::npos && target.front() != '/') {
    const size_t path = target.find('/', scheme + 3);
    return path == std::string_view::npos ? std::string_view("/") : target.substr(path);
  }
  return target;
}

// A deals request (GET) or a game (POST), both of version 4 and proven with the key.
Routed RouteGames(std::string_view method, std::string_view query, bool game) {
  // The method is checked before the query, so a wrong method gets 405 even with bad parameters;
  // allow names the one that works.
  if (method != (game ? "POST" : "GET")) {
    Routed refused = Error(405, game ? "only POST is allowed" : "only GET is allowed");
    refused.allow = game ? "POST" : "GET";
    return refused;
  }
  Query q;
  if (!ReadQuery(query, q)) return Error(400, "malformed query");
  int64_t version = 0, client = 0, sequence = 0;
  if (!Number(q.v, GAMES_VERSION, GAMES_VERSION, version)) return Error(400, "v must be 4");
  if (!Number(q.clid, MIN_CLIENT, MAX_CLIENT, client))
    return Error(400, "clid must be a whole number from 1 to 2147483646");
  // A deals request carries its number as nonce and a game as seq; both end up in report.sequence.
  if (!Number(game ? q.seq : q.nonce, MIN_SEQUENCE, MAX_SEQUENCE, sequence))
    return Error(400, game ? "seq must be a whole number from 1 to 2147483647"
                           : "nonce must be a whole number from 1 to 2147483647");
  Report report;
  report.client = static_cast<int32_t>(client);
  report.sequence = static_cast<int32_t>(sequence);
  if (!Bytes(q.mac, report.proof)) return Error(400, "mac must be 64 hexadecimal digits");
  report.kind = game ? RequestKind::GameReport : RequestKind::DealsRequest;
  return Routed{0, report, {}};
}

}  // namespace

// '+' stays '+', so that it is no digit of a number.
bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two characters must follow the '%': "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, the
    // letter A. After a false result, out holds only the part decoded so far.
    if (i + 2 >= text.size()) return false;
    const int high = HexDigitValue(text[i + 1]), low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool ParseDecimal(std::string_view text, int64_t& value) {
  // At least one character is kept, so "000" becomes "0" and not an empty text.
  size_t start = 0;
  while (start + 1 < text.size() && text[start] == '0') ++start;  // leading zeros are harmless
  text.remove_prefix(start);
  // Zeros are dropped before this length test, so "00000000042" still passes. Ten digits are
  // enough for 2147483647 and can't overflow an int64_t.
  if (text.empty() || text.size() > 10) return false;
  // from_chars would take a leading minus; this test lets digits through and nothing else.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The values are given by position, so their order must follow the members of Endpoints. A base of
// "/rank" gives "/rank/score"; Route compares whole paths, so a base that ends in '/' would yield
// a double slash that has to be matched as well.
Endpoints Endpoints::Under(std::string_view base, bool acceptPlainReports) {
  return Endpoints{std::string(base) + "/score", std::string(base) + "/register", std::string(base) + "/deals",
                   std::string(base) + "/game", acceptPlainReports};
}

// The checks run from path to method to parameters, and the first that fails decides the answer:
// an unknown path is 404 whatever its method. The games' endpoints branch off early because they
// have their own version and methods.
Routed Route(std::string_view method, std::string_view target, const Endpoints& endpoints) {
  target = OriginForm(target);
  const size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  const bool registration = path == endpoints.registration;
  if (path == endpoints.deals || path == endpoints.game) return RouteGames(method, query, path == endpoints.game);
  if (path != endpoints.score && !registration) return Error(404, "not found");
  if (method != "GET") return Error(405, "only GET is allowed");

  Query q;
  if (!ReadQuery(query, q)) return Error(400, "malformed query");
  int64_t version = 0, client = 0, points = 0, sequence = 0;
  // Registration has no plain form, so its range shrinks to the proven version alone.
  const int64_t lowest = registration ? PROVEN_VERSION : PLAIN_VERSION;
  if (!Number(q.v, lowest, PROVEN_VERSION, version)) return Error(400, registration ? "v must be 3" : "v must be 2 or 3");
  if (!Number(q.clid, MIN_CLIENT, MAX_CLIENT, client))
    return Error(400, "clid must be a whole number from 1 to 2147483646");
  Report report;
  report.client = static_cast<int32_t>(client);
  if (registration) {
    if (!Bytes(q.key, report.proof)) return Error(400, "key must be 64 hexadecimal digits");
    report.kind = RequestKind::Registration;
    return Routed{0, report, {}};
  }
  if (!Number(q.p, MIN_POINTS, MAX_POINTS, points)) return Error(400, "p must be a whole number from 0 to 2147483647");
  report.points = static_cast<int32_t>(points);
  // A plain report keeps Report's default kind and sequence and reads neither seq nor mac. When
  // plain reports are turned off, the 401 comes only after the client number and points have
  // proved valid.
  if (version == PLAIN_VERSION) {
    if (!endpoints.acceptPlainReports) return Error(401, "a report needs its proof (v=3)");
    return Routed{0, report, {}};
  }
  if (!Number(q.seq, MIN_SEQUENCE, MAX_SEQUENCE, sequence))
    return Error(400, "seq must be a whole number from 1 to 2147483647");
  if (!Bytes(q.mac, report.proof)) return Error(400, "mac must be 64 hexadecimal digits");
  report.kind = RequestKind::ProvenReport;
  report.sequence = static_cast<int32_t>(sequence);
  return Routed{0, report, {}};
}

// Makes a copy of the target with the value of each key parameter masked:
// "/register?clid=5&key=ab" becomes "/register?clid=5&key=***".
std::string WithoutSecrets(std::string_view target) {
  std::string out(target);
  for (size_t at = out.find("key="); at != std::string::npos; at = out.find("key=", at + 1)) {
    // Only a whole parameter name counts, so "monkey=" stays as it is.
    if (at > 0 && out[at - 1] != '?' && out[at - 1] != '&') continue;
    const size_t end = std::min(out.find('&', at), out.size());
    out.replace(at + 4, end - at - 4, "***");
  }
  return out;
}

std::string RankJson(const Rank& rank) {
  // The fixed text takes 47 characters and three 64-bit numbers at most 20 each, 107 in all. The
  // last number starts at 86 or before, so its limit of 24 more also stays inside the 128. A new
  // field needs this sum done again.
  char buffer[128];
  char* out = buffer;
  auto put = [&out](std::string_view text) {
    for (char c : text) *out++ = c;
  };
  auto number = [&out](int64_t value) { out = std::to_chars(out, out + 24, value).ptr; };
  put("{\"place\":");
  number(rank.place);
  put(",\"pointsForUpgrade\":");
  number(rank.pointsForUpgrade);
  put(",\"overallPlaces\":");
  number(rank.overallPlaces);
  put("}");
  return std::string(buffer, out);
}

int VerdictStatus(Verdict verdict) {
  // Without a default label, a compiler can warn when a new verdict is left out; a value that
  // matches no case ends as 500. VerdictJson needs the same verdict added.
  switch (verdict) {
    case Verdict::Ranked:
    case Verdict::Registered:
    case Verdict::DealsHandedOut:
    case Verdict::GameRanked:
    case Verdict::GameUnranked:
    case Verdict::ProofHolds: return 200;
    case Verdict::NotRegistered: return 401;
    case Verdict::NumberTaken: return 409;
    case Verdict::ProofMismatch:
    case Verdict::Replayed:
    case Verdict::NeedsProof:
    case Verdict::DealUnknown:
    case Verdict::PointsFromGames: return 403;
  }
  return 500;
}

std::string VerdictJson(Verdict verdict, const Answered& answered) {
  switch (verdict) {
    case Verdict::Ranked: return RankJson(answered.rank);
    case Verdict::DealsHandedOut: {
      // An empty list gives {"deals":[]}.
      std::string body = "{\"deals\":[";
      for (const uint64_t deal : answered.deals) {
        // Sixteen digits, two quotes and the final zero need 19 bytes. Deals are sent as strings
        // because a reader that keeps JSON numbers as doubles loses exactness above 2^53; 255
        // becomes "00000000000000ff".
        char hex[20];
        std::snprintf(hex, sizeof hex, "\"%016llx\"", static_cast<unsigned long long>(deal));
        body += (body.back() == '[' ? "" : ",") + std::string(hex);
      }
      return body + "]}";
    }
    case Verdict::GameRanked:
    case Verdict::GameUnranked: {
      std::string body = RankJson(answered.rank);
      // Takes off the closing brace of RankJson so that more fields can follow; this holds only
      // while that text ends in '}'.
      body.pop_back();
      body += ",\"points\":" + std::to_string(answered.points);
      if (verdict == Verdict::GameRanked) return body + ",\"ranked\":true}";
      return body + ",\"ranked\":false,\"reason\":\"the game was not dealt by the server\"}";
    }
    case Verdict::DealUnknown: return ErrorJson("the game's deal was not handed out to this installation");
    case Verdict::PointsFromGames: return ErrorJson("the points of this installation come from its games");
    case Verdict::Registered: return "{\"registered\":true}";
    case Verdict::NotRegistered: return ErrorJson("the client number is not registered");
    case Verdict::ProofMismatch: return ErrorJson("the proof does not match the client number");
    case Verdict::Replayed: return ErrorJson("seq must be above the last report taken");
    case Verdict::NumberTaken: return ErrorJson("the client number belongs to another installation");
    case Verdict::NeedsProof: return ErrorJson("this client number reports with its proof only");
    case Verdict::ProofHolds: return "{\"proven\":true}";
  }
  return ErrorJson("internal error");
}

// The reason goes through JsonString, as it may hold characters that ErrorJson would pass on
// unescaped.
std::string RecordRefusedJson(std::string_view reason) {
  return "{\"error\":\"the record does not replay\",\"reason\":" + JsonString(reason) + "}";
}

std::string ErrorJson(std::string_view message) {
  // Messages are our own texts: no escaping needed.
  return "{\"error\":\"" + std::string(message) + "\"}";
}

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
  }
  // A status not listed still gets a phrase, so the result is never null.
  return "Error";
}

}  // namespace rummy::rank
