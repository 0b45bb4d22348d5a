// A small blocking HTTP/1.1 client for rummy-sim's reports to a rank server: one request a
// connection, plain http only (the tool talks to a server on the same machine or network).
#pragma once

#include <string>
#include <string_view>

namespace rummy::sim {

struct HttpUrl {
  std::string host;  // without the brackets of an IPv6 address
  std::string port = "80";
  std::string path;  // the base path, without a trailing slash
};

// "http://HOST[:PORT][/PATH]"; false for anything else.
bool ParseHttpUrl(std::string_view text, HttpUrl& url);

struct HttpAnswer {
  int status = 0;  // 0: no answer (`error` says why)
  std::string body;
  int retryAfter = 0;  // seconds, from a 429 or 503
  std::string error;
};

// `target`: the path and query after the URL's host. A body is sent with its Content-Length.
HttpAnswer HttpExchange(const HttpUrl& url, std::string_view method, const std::string& target, std::string_view body = {});

}  // namespace rummy::sim
