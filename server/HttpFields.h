// Readers and writers of the request header values that the file answers depend on: dates,
// entity tags, a byte range and the content codings a client takes. Each reads leniently what
// browsers and caches send and answers "not given" for what it cannot read, so that a broken
// value costs the client a full answer, never an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rummy::rank {

// ASCII letters compared without case, as header names and codings are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") for seconds since 1970, and back; false for a
// text that is no such date.
std::string HttpDate(int64_t seconds);
bool ParseHttpDate(std::string_view text, int64_t& seconds);

// Whether an If-None-Match list ("*", or tags, weak or strong) names `etag` (weak comparison).
bool EntityTagListMatches(std::string_view list, std::string_view etag);

// One byte range of a file of `size` bytes, from a Range value ("bytes=0-99", "bytes=100-",
// "bytes=-100").
struct ByteRange {
  enum class Kind { Whole, Part, Unsatisfiable } kind = Kind::Whole;
  uint64_t first = 0, length = 0;  // for Part
};
// Whole for an empty, unreadable or multi-range value (those are answered with the whole file).
ByteRange ParseRange(std::string_view value, uint64_t size);

// Whether an Accept-Encoding value takes `coding` ("br", "gzip"): listed, or covered by "*",
// with a weight above 0.
bool AcceptsCoding(std::string_view acceptEncoding, std::string_view coding);

}  // namespace rummy::rank
