// The front's rules on their own: how strictly a request head is read, the header values the
// page's files depend on, what a log line makes of a client's bytes, and the bounds of one
// client (with a clock of the test's own).
#include <gtest/gtest.h>

#include <netinet/in.h>

#include "server/ClientLimits.h"
#include "server/HttpFields.h"
#include "server/RequestHead.h"
#include "server/ServerLog.h"

namespace rummy::rank {
namespace {

using namespace std::string_literals;

// Each head is read on its own and the outcome compared field by field. Lines ending in a bare
// newline are still read, while a folded line, an empty name or a doubled space in the request
// line gives 400.
TEST(RequestHead, WhatTwoReadersCouldTakeDifferentlyIsRefused) {
  struct Case {
    const char* head;
    int status;  // 0: read
    // Compared only where status is 0; the false values in the refused rows are fillers.
    bool keepAlive, hasBody;
  };
  // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes it unless told to keep it,
  // and an announced body turns keepAlive off in both framings. A length of 0 announces no body.
  // Two lengths are refused even when they agree, as is a length beside a transfer coding, in
  // either order.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", 0, true, false},
      {"GET / HTTP/1.0\r\n\r\n", 0, false, false},
      {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", 0, true, false},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", 0, false, false},
      {"GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 0, true, false},
      {"GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\n", 0, false, true},  // answered, then closed
      {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 0, false, true},
      {"GET / HTTP/1.1\n\n", 0, true, false},
      {"GET / HTTP/1.1\r\nContent-Length : 5\r\n\r\n", 400, false, false},  // space before the colon
      {"GET / HTTP/1.1\r\nTransfer-Encoding\t: chunked\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\ncontent-length: 0\r\nContent-Length: 0\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\nContent-Length: +5\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\nContent-Length: 5, 5\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\nHost: x\r\n folded: value\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\n: empty name\r\n\r\n", 400, false, false},
      {"GET / HTTP/1.1\r\nno colon\r\n\r\n", 400, false, false},
      {"GET  / HTTP/1.1\r\n\r\n", 400, false, false},
      {"GET / HTTP/2.0\r\n\r\n", 505, false, false},
      {"GET / FTP/1.1\r\n\r\n", 400, false, false},
  };
  for (const Case& c : cases) {
    const RequestHead head = ReadRequestHead(c.head);
    EXPECT_EQ(head.status, c.status) << c.head;
    if (c.status != 0) continue;
    EXPECT_EQ(head.keepAlive, c.keepAlive) << c.head;
    EXPECT_EQ(head.hasBody, c.hasBody) << c.head;
  }
  // Field names match in any case, the space after the colon may be missing, and blanks around a
  // value are dropped: "bytes=0-1 " is kept as "bytes=0-1". The query stays part of the target.
  const RequestHead files = ReadRequestHead(
      "GET /a.js?x HTTP/1.1\r\nrange: bytes=0-1 \r\nIf-None-Match: \"t\"\r\nIf-Modified-Since: date\r\n"
      "If-Range: \"t\"\r\nAccept-Encoding:gzip, br\r\n\r\n");
  EXPECT_EQ(files.method, "GET");
  EXPECT_EQ(files.target, "/a.js?x");
  EXPECT_EQ(files.range, "bytes=0-1");
  EXPECT_EQ(files.ifNoneMatch, "\"t\"");
  EXPECT_EQ(files.ifModifiedSince, "date");
  EXPECT_EQ(files.ifRange, "\"t\"");
  EXPECT_EQ(files.acceptEncoding, "gzip, br");
}

TEST(HttpFields, DatesCodingsAndTags) {
  EXPECT_EQ(HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
  // Starts at 0, so the equality below holds only if the parser really wrote its result.
  int64_t seconds = 0;
  EXPECT_TRUE(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT", seconds));
  EXPECT_EQ(seconds, 784111777);
  // The two older date forms are refused along with the empty text. The last four each spoil one
  // part of the good date: the zone, the month's name, the day (36) and the hour (28).
  for (const char* bad : {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 08:49:37 UTC",
                          "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 36 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 28:49:37 GMT"})
    EXPECT_FALSE(ParseHttpDate(bad, seconds)) << bad;

  // Each row is a header value, a coding and whether it may be sent. A star stands for codings not
  // named, so "*;q=0, gzip" rules out br, but an entry of its own goes before the star, as in "*,
  // br;q=0". Names match whole: x-gzip is not gzip.
  const std::tuple<const char*, const char*, bool> codings[] = {
      {"gzip, br", "br", true},       {"gzip, br", "gzip", true},     {"GZIP", "gzip", true},
      {"br;q=0", "br", false},        {"br; q=0.000", "br", false},   {"br;q=0.1", "br", true},
      {"*", "br", true},              {"*;q=0, gzip", "br", false},   {"*, br;q=0", "br", false},
      {"", "gzip", false},            {"identity", "gzip", false},    {"x-gzip", "gzip", false},
  };
  for (const auto& [accept, coding, taken] : codings) EXPECT_EQ(AcceptsCoding(accept, coding), taken) << accept << " " << coding;

  // The weak mark W/ is ignored in the comparison, so the second entry matches.
  EXPECT_TRUE(EntityTagListMatches("\"a\", W/\"b\"", "\"b\""));
  EXPECT_FALSE(EntityTagListMatches("\"a\"", "\"b\""));
  EXPECT_FALSE(EntityTagListMatches("", "\"b\""));
}

TEST(ServerLog, AClientsBytesReachTheLogEscaped) {
  EXPECT_EQ(Printable("GET /index.html?a=1"), "GET /index.html?a=1");
  // The s suffix keeps the zero byte and what follows it in the string. The backslash is escaped
  // too (\x5c), otherwise a client could send the text of an escape and have it look like a real
  // one. Bytes above 0x7e are written one by one, so a two-byte character becomes two escapes.
  EXPECT_EQ(Printable("GET /\x1b[31m\r\n\0x\\ \x7f\xc3\xa4"s),
            "GET /\\x1b[31m\\x0d\\x0a\\x00x\\x5c \\x7f\\xc3\\xa4");
}

AddressKey V4(uint32_t address) {
  sockaddr_storage storage{};
  auto& in = reinterpret_cast<sockaddr_in&>(storage);
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(address);
  return KeyOf(storage);
}

// Takes the bytes in the order they are written in an address. A shorter list leaves the rest
// zero; more than 16 would write past the address, as the copy has no bound of its own.
AddressKey V6(std::initializer_list<uint8_t> bytes) {
  sockaddr_storage storage{};
  auto& in = reinterpret_cast<sockaddr_in6&>(storage);
  in.sin6_family = AF_INET6;
  std::copy(bytes.begin(), bytes.end(), in.sin6_addr.s6_addr);
  return KeyOf(storage);
}

TEST(ClientLimits, AnAddressIsOneIPv4HostOrOneIPv6Prefix) {
  EXPECT_EQ(V4(0x7f000002), V4(0x7f000002));
  EXPECT_NE(V4(0x7f000002), V4(0x7f000003));
  // The same /64, other hosts in it: one client; another /64: another.
  EXPECT_EQ(V6({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}),
            V6({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1, 9, 9, 9, 9, 9, 9, 9, 9}));
  // The eighth byte is the last of the /64 prefix, so 1 and 2 there are two clients.
  EXPECT_NE(V6({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1}), V6({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 2}));
  // An IPv4 client on an IPv6 socket is the same as on an IPv4 one.
  EXPECT_EQ(V6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 2}), V4(0x7f000002));
  // Without the ff ff marker an address stays IPv6, even where its last four bytes equal an IPv4
  // one.
  EXPECT_NE(V6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), V4(0));
}

TEST(ClientLimits, BucketsRefillAtTheirRateAndIdleClientsAreForgotten) {
  // Two connections per address, 4 requests a second per address and 60 reports a minute per
  // installation.
  ClientLimits limits(LimitOptions{2, 4, 60});
  // Later times are given as start plus an offset, so the refill is tested without sleeping and
  // does not depend on the machine's speed.
  const auto start = ClientLimits::Clock::now();
  const AddressKey a = V4(0x7f000002), b = V4(0x7f000003);

  EXPECT_TRUE(limits.Connect(a));
  EXPECT_TRUE(limits.Connect(a));
  EXPECT_FALSE(limits.Connect(a));  // a third from the same address
  EXPECT_TRUE(limits.Connect(b));
  limits.Disconnect(a);
  EXPECT_TRUE(limits.Connect(a));

  for (int i = 0; i < 4; ++i) EXPECT_EQ(limits.RequestWait(a, start), 0) << i;  // the burst
  // The next request is due in a quarter of a second; the wait is given in whole seconds, rounded
  // up to 1.
  EXPECT_EQ(limits.RequestWait(a, start), 1);
  EXPECT_EQ(limits.RequestWait(b, start), 0);
  EXPECT_EQ(limits.RequestWait(a, start + std::chrono::milliseconds(250)), 0);  // 4 a second

  // 60 a minute allows a burst of 60 and then refills one a second, which is why a single second
  // is enough for installation 7 below.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(limits.ReportWait(7, start), 0) << i;
  EXPECT_EQ(limits.ReportWait(7, start), 1);
  EXPECT_EQ(limits.ReportWait(8, start), 0);
  EXPECT_EQ(limits.ReportWait(7, start + std::chrono::seconds(1)), 0);

  // Connections keep their address; full buckets go.
  limits.Disconnect(b);
  // Two minutes fill every bucket again: 4 requests take one second, 60 reports take sixty.
  limits.Prune(start + std::chrono::minutes(2));
  EXPECT_EQ(limits.Size(), 1u);  // a, with its two connections
  // Still refused, so pruning kept the count of two and did not start the address afresh.
  EXPECT_FALSE(limits.Connect(a));

  // A bound of 0 means none. All thousand rounds use the same instant, so no refill can account
  // for the zeros.
  ClientLimits unbounded(LimitOptions{0, 0, 0});
  for (int i = 0; i < 1000; ++i) {
    EXPECT_TRUE(unbounded.Connect(a));
    EXPECT_EQ(unbounded.RequestWait(a, start), 0);
    EXPECT_EQ(unbounded.ReportWait(7, start), 0);
  }
}

}  // namespace
}  // namespace rummy::rank
