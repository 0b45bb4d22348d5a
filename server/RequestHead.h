// The request line and headers of one HTTP/1.1 (or 1.0) request, read strictly: what two
// readers could take differently (a proxy in front and this server) is refused, since that
// difference is how a body is smuggled in as a request of its own. Refused are whitespace
// inside a header name or before its colon, a Content-Length that is no number or given
// twice, and Transfer-Encoding together with Content-Length. The server reads a body only as
// a game's record, of a Content-Length; after any other body the connection closes. No I/O here.
#pragma once

#include <cstdint>
#include <string_view>

namespace rummy::rank {

struct RequestHead {
  int status = 0;          // 0: readable; else the status to refuse it with (400, 505)
  std::string_view error;  // why, when refused
  std::string_view method, target;
  bool keepAlive = false;  // after the answer (HTTP/1.1 unless "close"; 1.0 only with "keep-alive"),
                           // never after a body that is left unread
  bool keepAliveAfterBody = false;  // after the answer to a request whose body was read
  bool hasBody = false;
  bool hasLength = false, chunked = false;  // Content-Length, Transfer-Encoding given
  uint64_t contentLength = 0;  // UINT64_MAX for one beyond it
  // The values the page's files depend on; empty when absent (they point into the head).
  std::string_view range, ifRange, ifNoneMatch, ifModifiedSince, acceptEncoding;
};

// `head`: from the request line to the empty line that ends the headers, included.
RequestHead ReadRequestHead(std::string_view head);

}  // namespace rummy::rank
