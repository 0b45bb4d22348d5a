#include "server/Exchange.h"

#include <charconv>
#include <optional>

namespace rummy::rank {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Routed Error(int status, std::string_view message) { return Routed{status, {}, ErrorJson(message)}; }

struct Parameter {
  std::optional<std::string> value;
  bool repeated = false;
};

}  // namespace

// '+' stays '+', so that it is no digit of a number.
bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool ParseDecimal(std::string_view text, int64_t& value) {
  size_t start = 0;
  while (start + 1 < text.size() && text[start] == '0') ++start;  // leading zeros are harmless
  text.remove_prefix(start);
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

Routed Route(std::string_view method, std::string_view target, std::string_view scorePath) {
  // Absolute form: drop "scheme://authority".
  if (const size_t scheme = target.find("://"); scheme != std::string_view::npos && target.front() != '/') {
    const size_t path = target.find('/', scheme + 3);
    target = path == std::string_view::npos ? std::string_view("/") : target.substr(path);
  }
  const size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  const std::string_view query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  if (path != scorePath) return Error(404, "not found");
  if (method != "GET") return Error(405, "only GET is allowed");

  Parameter v, clid, p;
  std::string name, value;
  for (size_t start = 0; start <= query.size() && !query.empty();) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    if (!PercentDecode(pair.substr(0, equals), name)) return Error(400, "malformed query");
    if (!PercentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), value))
      return Error(400, "malformed query");
    Parameter* slot = name == "v" ? &v : name == "clid" ? &clid : name == "p" ? &p : nullptr;
    if (slot == nullptr) continue;
    if (slot->value) slot->repeated = true;
    slot->value = value;
  }

  int64_t version = 0, client = 0, points = 0;
  if (!v.value || v.repeated || !ParseDecimal(*v.value, version)) return Error(400, "v must be 2");
  if (version != EXCHANGE_VERSION) return Error(400, "v must be 2");
  if (!clid.value || clid.repeated || !ParseDecimal(*clid.value, client) || client < MIN_CLIENT || client > MAX_CLIENT)
    return Error(400, "clid must be a whole number from 1 to 2147483646");
  if (!p.value || p.repeated || !ParseDecimal(*p.value, points) || points < MIN_POINTS || points > MAX_POINTS)
    return Error(400, "p must be a whole number from 0 to 2147483647");
  return Routed{0, Report{static_cast<int32_t>(client), static_cast<int32_t>(points)}, {}};
}

std::string RankJson(const Rank& rank) {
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
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
  }
  return "Error";
}

}  // namespace rummy::rank
