/*
 * Splits a request head into views of the caller's text, without copying: first the request line,
 * then the fields up to the empty line. The first violation found returns a head that holds only a
 * status and an error. Otherwise the fields gathered on the way decide at the end whether the
 * connection may stay open. Header names with no branch here are checked for form and passed over.
 */
#include "server/RequestHead.h"

#include <charconv>
#include <cstdint>

#include "server/HttpFields.h"

namespace rummy::rank {
namespace {

bool ContainsToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    // Without a comma the count is npos, so substr takes the whole rest and the last item is still
    // compared before the loop ends.
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (EqualsIgnoringCase(item, token)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// A header name is a token (RFC 9110, 5.6.2): no whitespace, no separators, no controls.
bool IsToken(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alphanumeric && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos)
      return false;
  }
  return true;
}

RequestHead Refused(int status, std::string_view error) {
  RequestHead head;
  head.status = status;
  head.error = error;
  return head;
}

}  // namespace

RequestHead ReadRequestHead(std::string_view text) {
  RequestHead head;
  const size_t lineEnd = text.find('\n');
  std::string_view line = text.substr(0, lineEnd);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t firstSpace = line.find(' ');
  const size_t lastSpace = line.rfind(' ');
  // Exactly two spaces are required: the first and the last must differ, with none between them.
  // "GET /a b HTTP/1.1" has three and is refused.
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace || line.find(' ', firstSpace + 1) != lastSpace)
    return Refused(400, "malformed request line");
  head.method = line.substr(0, firstSpace);
  head.target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  const std::string_view version = line.substr(lastSpace + 1);
  const bool http11 = version == "HTTP/1.1";
  // A version such as "HTTP/2.0" gets 505, while one that does not begin with "HTTP/" gets 400.
  if (!http11 && version != "HTTP/1.0")
    return Refused(version.starts_with("HTTP/") ? 505 : 400, "HTTP/1.1 or HTTP/1.0 only");
  // Two adjacent spaces pass the count above but leave the target empty, as does a leading space
  // the method.
  if (head.method.empty() || head.target.empty()) return Refused(400, "malformed request line");

  head.keepAlive = http11;
  bool length = false, chunked = false;
  for (size_t at = lineEnd + 1; at < text.size();) {
    const size_t next = text.find('\n', at);
    std::string_view field = text.substr(at, next - at);
    at = next == std::string_view::npos ? text.size() : next + 1;
    if (!field.empty() && field.back() == '\r') field.remove_suffix(1);
    if (field.empty()) break;
    const size_t colon = field.find(':');
    // A continuation line that begins with a space fails here too, either for want of a colon or
    // because the space counts as part of the name.
    if (colon == std::string_view::npos || !IsToken(field.substr(0, colon))) return Refused(400, "malformed header");
    const std::string_view name = field.substr(0, colon);
    std::string_view value = field.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (EqualsIgnoringCase(name, "Connection")) {
      if (ContainsToken(value, "close")) head.keepAlive = false;
      if (!http11 && ContainsToken(value, "keep-alive")) head.keepAlive = true;
    } else if (EqualsIgnoringCase(name, "Content-Length")) {
      if (length) return Refused(400, "Content-Length given twice");
      // Checked before the conversion, because from_chars stops at the first non-digit and would
      // take "12abc" as 12.
      if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return Refused(400, "Content-Length is no number");
      length = head.hasLength = true;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), head.contentLength);
      // On overflow from_chars leaves the value at 0, which the next line would read as no body;
      // the maximum keeps hasBody true.
      if (error == std::errc::result_out_of_range) head.contentLength = UINT64_MAX;
      head.hasBody = head.contentLength > 0;
    } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
      chunked = head.chunked = true;
      head.hasBody = true;
    } else if (EqualsIgnoringCase(name, "Range")) {
      head.range = value;
    } else if (EqualsIgnoringCase(name, "If-Range")) {
      head.ifRange = value;
    } else if (EqualsIgnoringCase(name, "If-None-Match")) {
      head.ifNoneMatch = value;
    } else if (EqualsIgnoringCase(name, "If-Modified-Since")) {
      head.ifModifiedSince = value;
    } else if (EqualsIgnoringCase(name, "Accept-Encoding")) {
      head.acceptEncoding = value;
    }
  }
  // Tested after the loop, so the order in which the two headers come does not matter.
  if (length && chunked) return Refused(400, "Transfer-Encoding and Content-Length together");
  // A body is read only where the server knows to read it (a game's record): anywhere else,
  // answer, then close, so that no body is taken for a request.
  head.keepAliveAfterBody = head.keepAlive;
  if (head.hasBody) head.keepAlive = false;
  return head;
}

}  // namespace rummy::rank
