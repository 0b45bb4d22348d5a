/*
 * Sends one HTTP request over a fresh TCP connection and reads until the server closes it.
 * HttpExchange connects, writes head and body, gathers the bytes that come back and cuts them into
 * status, Retry-After and body. ParseHttpUrl fills the HttpUrl that an exchange needs, so it comes
 * first. No state is kept between calls; a connection that fails or an answer that cannot be read
 * comes back as status 0 with a text in `error`.
 */
#include "app/sim/HttpClient.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace rummy::sim {

namespace {

// Tries the resolved addresses in order, IPv4 and IPv6 alike, until one connects; the caller then
// owns the descriptor and closes it. Go by the return value, not by `error`, which may still tell
// of an address that failed before another one connected.
int ConnectTo(const HttpUrl& url, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int failure = getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found); failure != 0) {
    error = "cannot resolve " + url.host + ": " + gai_strerror(failure);
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      error = "cannot connect to " + url.host + " port " + url.port + ": " + std::strerror(errno);
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd >= 0) {
    // The limit holds for a single send or recv, not for the whole exchange. When a recv runs out
    // of it, HttpExchange stops reading and judges the bytes it has.
    timeval timeout{60, 0};  // a replay on a busy server may take a while; a dead one may not
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take just part of the bytes, so the rest goes round again. Without MSG_NOSIGNAL,
    // writing to a connection that the server has closed would raise SIGPIPE, which by default
    // ends the process.
    const ssize_t put = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// The value of header `name` (case-insensitive) in `head`, or empty.
std::string_view HeaderValue(std::string_view head, std::string_view name) {
  for (size_t at = head.find("\r\n"); at != std::string_view::npos; at = head.find("\r\n", at + 2)) {
    // After the last header no further line end is found; the length then comes out huge and
    // substr cuts it to the rest of `head`.
    const std::string_view line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
    if (line.size() <= name.size() || line[name.size()] != ':') continue;
    if (!std::equal(name.begin(), name.end(), line.begin(),
                    [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      continue;
    std::string_view value = line.substr(name.size() + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return value;
  }
  return {};
}

}  // namespace

bool ParseHttpUrl(std::string_view text, HttpUrl& url) {
  constexpr std::string_view scheme = "http://";
  if (!text.starts_with(scheme)) return false;
  text.remove_prefix(scheme.size());
  const size_t slash = text.find('/');
  std::string_view authority = text.substr(0, slash);
  url.path = slash == std::string_view::npos ? "" : std::string(text.substr(slash));
  while (!url.path.empty() && url.path.back() == '/') url.path.pop_back();
  // An IPv6 address has colons of its own, so the port is looked for after the bracket:
  // "[::1]:8080" gives the host "::1" and leaves ":8080".
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    url.host = std::string(authority.substr(1, close - 1));
    authority.remove_prefix(close + 1);
    if (!authority.empty() && !authority.starts_with(':')) return false;
  } else {
    const size_t colon = authority.find(':');
    url.host = std::string(authority.substr(0, colon));
    authority.remove_prefix(colon == std::string_view::npos ? authority.size() : colon);
  }
  if (authority.starts_with(':')) {
    url.port = std::string(authority.substr(1));
    int port = 0;
    // An empty port, "80x" and 70000 all fail here. Without a colon this block is skipped and
    // `url` keeps the port it came with.
    const auto [end, error] = std::from_chars(url.port.data(), url.port.data() + url.port.size(), port);
    if (error != std::errc{} || end != url.port.data() + url.port.size() || port < 1 || port > 65535) return false;
  }
  return !url.host.empty();
}

HttpAnswer HttpExchange(const HttpUrl& url, std::string_view method, const std::string& target, std::string_view body) {
  HttpAnswer answer;
  const int fd = ConnectTo(url, answer.error);
  if (fd < 0) return answer;
  const bool v6 = url.host.find(':') != std::string::npos;
  std::string request = std::string(method) + " " + target + " HTTP/1.1\r\nHost: " + (v6 ? "[" + url.host + "]" : url.host) +
                        ":" + url.port + "\r\nConnection: close\r\n";
  // A POST states its length even when the body is empty, as "Content-Length: 0".
  if (!body.empty() || method == "POST") request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "\r\n";
  std::string text;
  if (SendAll(fd, request) && SendAll(fd, body)) {
    char buffer[16384];
    for (;;) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  close(fd);
  const size_t headEnd = text.find("\r\n\r\n");
  // In "HTTP/1.1 200 OK" the status stands at offsets 9 to 11, hence the 12 characters at least. A
  // failed send ends here too, since it leaves `text` empty.
  if (!text.starts_with("HTTP/1.") || text.size() < 12 || headEnd == std::string::npos) {
    answer.error = "no readable answer from " + url.host + " port " + url.port;
    return answer;
  }
  std::from_chars(text.data() + 9, text.data() + 12, answer.status);
  const std::string_view head(text.data(), headEnd);
  const std::string_view retry = HeaderValue(head, "Retry-After");
  std::from_chars(retry.data(), retry.data() + retry.size(), answer.retryAfter);
  answer.body = text.substr(headEnd + 4);
  return answer;
}

}  // namespace rummy::sim
