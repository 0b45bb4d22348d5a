/*
 * Checks how a request's method and target are turned into a parsed report or a finished refusal,
 * working on strings alone. Status 0 means that the request was read and is still to be answered;
 * any other status is final and, for bad input, comes with a JSON error. The path and the
 * parameter v together select the form: 2 is a plain report, 3 a proven report or a registration,
 * 4 a deals request or a game. Proofs are only read here, not verified. The remaining tests cover
 * number parsing, the masking of keys in the log and the JSON answers.
 */
#include "server/Exchange.h"

#include <gtest/gtest.h>

namespace rummy::rank {
namespace {

// The second argument admits plain v=2 reports. Without it they end at 401, and the tests of bad
// v=2 parameters would not reach the checks they are about.
const Endpoints kPlain = Endpoints::Under("/rummy", true);

TEST(Exchange, ReadsAReport) {
  const Routed r = Route("GET", "/rummy/score?v=2&clid=77&p=35", kPlain);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 77);
  EXPECT_EQ(r.report.points, 35);
}

// A client id runs from 1 to 2147483646, one less than the largest 32-bit value, while points run
// from 0 to 2147483647. Unknown parameters and an empty one after the last & are skipped.
TEST(Exchange, ReadsTheBoundsParametersInAnyOrderAndIgnoresOthers) {
  Routed r = Route("GET", "/rummy/score?p=2147483647&x=1&clid=2147483646&v=2&", kPlain);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 2147483646);
  EXPECT_EQ(r.report.points, 2147483647);
  r = Route("GET", "/rummy/score?v=2&clid=1&p=0", kPlain);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 1);
  EXPECT_EQ(r.report.points, 0);
  // A target may also be a whole URL. Percent escapes are decoded before the number is read, so
  // %31%32 is 12, and leading zeros are allowed.
  r = Route("GET", "http://localhost:8091/rummy/score?v=2&clid=%31%32&p=007", kPlain);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 12);
  EXPECT_EQ(r.report.points, 7);
}

// Paths must match exactly, so a trailing slash is already another path. The path is judged before
// the method: POST to an unknown path gives 404, not 405. Methods are case-sensitive, hence 405
// for "get".
TEST(Exchange, OtherPathsAreNotFoundAndOtherMethodsNotAllowed) {
  EXPECT_EQ(Route("GET", "/rummy/scores?v=2&clid=1&p=1", kPlain).status, 404);
  EXPECT_EQ(Route("GET", "/rummy/score/?v=2&clid=1&p=1", kPlain).status, 404);
  EXPECT_EQ(Route("GET", "/other/score?v=2&clid=1&p=1", kPlain).status, 404);
  EXPECT_EQ(Route("POST", "/nothing", kPlain).status, 404);
  for (const char* method : {"POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH", "get"})
    EXPECT_EQ(Route(method, "/rummy/score?v=2&clid=1&p=1", kPlain).status, 405) << method;
}

TEST(Exchange, BadInputIsRefusedWithAShortJsonError) {
  // Besides missing and malformed values, this holds values one step out of range (client 0 and
  // 2147483647, points 2147483648), cut or invalid percent escapes, and repeated parameters, which
  // are refused even when both values agree, as in v=2&v=2.
  const char* bad[] = {
      "",  // nothing at all
      "?clid=1&p=1", "?v=&clid=1&p=1", "?v=1&clid=1&p=1", "?v=3&clid=1&p=1", "?v=2.0&clid=1&p=1", "?v=02x&clid=1&p=1",
      "?v=2&p=1", "?v=2&clid=&p=1", "?v=2&clid=0&p=1", "?v=2&clid=2147483647&p=1", "?v=2&clid=-1&p=1",
      "?v=2&clid=+1&p=1", "?v=2&clid=1x&p=1", "?v=2&clid= 1&p=1", "?v=2&clid=99999999999&p=1", "?v=2&clid=0x10&p=1",
      "?v=2&clid=1", "?v=2&clid=1&p=", "?v=2&clid=1&p=-1", "?v=2&clid=1&p=2147483648", "?v=2&clid=1&p=1.5",
      "?v=2&clid=1&p=1e3", "?v=2&clid=1&p=%", "?v=2&clid=1&p=%3", "?v=2&clid=1&p=%zz", "?v=2&clid=1&p=1&p=2",
      "?v=2&clid=1&clid=2&p=1", "?v=2&v=2&clid=1&p=1", "?v=2&clid=1&p=99999999999999999999999",
  };
  for (const char* query : bad) {
    const Routed r = Route("GET", std::string("/rummy/score") + query, kPlain);
    EXPECT_EQ(r.status, 400) << query;
    EXPECT_TRUE(r.body.starts_with("{\"error\":\"")) << r.body;
    EXPECT_LT(r.body.size(), 80u);
  }
}

// 64 hex digits make 32 bytes of 0xaa. It is made up, which is enough because only its form is
// looked at here.
const std::string kHex(64, 'a');

TEST(Exchange, ReadsAProvenReportAndARegistration) {
  Routed r = Route("GET", "/rummy/score?v=3&clid=77&p=35&seq=2&mac=" + kHex, kPlain);
  ASSERT_EQ(r.status, 0) << r.body;
  EXPECT_EQ(r.report.kind, RequestKind::ProvenReport);
  EXPECT_EQ(r.report.client, 77);
  EXPECT_EQ(r.report.points, 35);
  EXPECT_EQ(r.report.sequence, 2);
  EXPECT_EQ(r.report.proof[0], 0xaa);
  // The key of a registration lands in the same proof field as the mac of a report, and upper-case
  // hex digits are read too.
  r = Route("GET", "/rummy/register?v=3&clid=77&key=" + std::string(64, 'F'), kPlain);
  ASSERT_EQ(r.status, 0) << r.body;
  EXPECT_EQ(r.report.kind, RequestKind::Registration);
  EXPECT_EQ(r.report.proof[31], 0xff);
}

// The games' requests: a deals request (GET, its nonce) and a game (POST, its report number),
// both proven; the record's digest, deal and points come from its body later.
TEST(Exchange, ReadsADealsRequestAndAGamesHead) {
  // The nonce of a deals request and the seq of a game share the field sequence; kind tells which
  // one it holds.
  Routed r = Route("GET", "/rummy/deals?v=4&clid=77&nonce=9&mac=" + kHex, kPlain);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.kind, RequestKind::DealsRequest);
  EXPECT_EQ(r.report.sequence, 9);
  r = Route("POST", "/rummy/game?v=4&clid=77&seq=3&mac=" + kHex, kPlain);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.kind, RequestKind::GameReport);
  EXPECT_EQ(r.report.client, 77);
  EXPECT_EQ(r.report.sequence, 3);
  EXPECT_FALSE(r.report.deal);
  // In order: an old version, no nonce, a mac that is too short, client 0, a nonce where seq
  // belongs, and no mac.
  const std::pair<const char*, std::string> bad[] = {
      {"GET", "/rummy/deals?v=3&clid=77&nonce=9&mac=" + kHex}, {"GET", "/rummy/deals?v=4&clid=77&mac=" + kHex},
      {"GET", "/rummy/deals?v=4&clid=77&nonce=9&mac=aa"},      {"POST", "/rummy/game?v=4&clid=0&seq=3&mac=" + kHex},
      {"POST", "/rummy/game?v=4&clid=77&nonce=3&mac=" + kHex}, {"POST", "/rummy/game?v=4&clid=77&seq=3"},
  };
  for (const auto& [method, target] : bad) EXPECT_EQ(Route(method, target, kPlain).status, 400) << target;
  r = Route("GET", "/rummy/game?v=4&clid=77&seq=3&mac=" + kHex, kPlain);
  EXPECT_EQ(r.status, 405);
  // A 405 also carries the method that the path does accept.
  EXPECT_STREQ(r.allow, "POST");
  EXPECT_EQ(Route("POST", "/rummy/deals?v=4&clid=77&nonce=9&mac=" + kHex, kPlain).status, 405);
  EXPECT_EQ(RecordRefusedJson("line 2: \"x\"\n\x01"),
            R"({"error":"the record does not replay","reason":"line 2: \"x\"\u000a\u0001"})");
}

// The request is well formed, so it gets 401 and not 400. The same target passes once plain
// reports are admitted.
TEST(Exchange, APlainReportIsRefusedUnlessTheServerTakesThem) {
  const Routed r = Route("GET", "/rummy/score?v=2&clid=7&p=0", Endpoints::Under("/rummy"));
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(r.body, R"j({"error":"a report needs its proof (v=3)"})j");
  EXPECT_EQ(Route("GET", "/rummy/score?v=2&clid=7&p=0", kPlain).status, 0);
}

TEST(Exchange, BadProvenReportsAndRegistrationsAreRefused) {
  // The sequence has to be above 0 and within 32 signed bits. A mac or key must have exactly 64
  // hex digits: 62, 63 and 65 are refused, and so is a "g" among them.
  const std::string bad[] = {
      "/rummy/score?v=3&clid=1&p=1&mac=" + kHex,  // no seq
      "/rummy/score?v=3&clid=1&p=1&seq=0&mac=" + kHex, "/rummy/score?v=3&clid=1&p=1&seq=2147483648&mac=" + kHex,
      "/rummy/score?v=3&clid=1&p=1&seq=1", "/rummy/score?v=3&clid=1&p=1&seq=1&mac=" + kHex.substr(1),
      "/rummy/score?v=3&clid=1&p=1&seq=1&mac=" + kHex + "a", "/rummy/score?v=3&clid=1&p=1&seq=1&mac=" + kHex.substr(1) + "g",
      "/rummy/score?v=3&clid=1&p=1&seq=1&mac=" + kHex + "&mac=" + kHex, "/rummy/score?v=4&clid=1&p=1&seq=1&mac=" + kHex,
      "/rummy/register?v=3&clid=1", "/rummy/register?v=2&clid=1&key=" + kHex, "/rummy/register?v=3&key=" + kHex,
      "/rummy/register?v=3&clid=0&key=" + kHex, "/rummy/register?v=3&clid=1&key=" + kHex.substr(2),
  };
  for (const std::string& target : bad) {
    const Routed r = Route("GET", target, kPlain);
    EXPECT_EQ(r.status, 400) << target;
    EXPECT_TRUE(r.body.starts_with("{\"error\":\"")) << r.body;
  }
  EXPECT_EQ(Route("POST", "/rummy/register?v=3&clid=1&key=" + kHex, kPlain).status, 405);
}

// The value is masked wherever key stands in the query, but only under that exact name: monkey
// keeps its value, and so does mac.
TEST(Exchange, TheRequestLogShowsNoKey) {
  EXPECT_EQ(WithoutSecrets("/rummy/register?v=3&key=" + kHex + "&clid=5"), "/rummy/register?v=3&key=***&clid=5");
  EXPECT_EQ(WithoutSecrets("/rummy/register?key=" + kHex), "/rummy/register?key=***");
  EXPECT_EQ(WithoutSecrets("/rummy/score?v=3&monkey=1&mac=ab"), "/rummy/score?v=3&monkey=1&mac=ab");
}

// Leading zeros do not count towards the size, so a long padded number passes while eleven
// significant digits fail. The last entry is a digit outside ASCII, which must not be taken for a
// 3.
TEST(Exchange, DecimalsAreDigitsOnly) {
  int64_t value = 0;
  EXPECT_TRUE(ParseDecimal("0", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(ParseDecimal("0000000000002147483647", value));
  EXPECT_EQ(value, 2147483647);
  for (const char* bad : {"", "-0", "+0", " 1", "1 ", "12345678901", "1_0", "٣"}) EXPECT_FALSE(ParseDecimal(bad, value)) << bad;
}

// The text is compared whole, which pins the member names, their order and the lack of spaces.
// Places count from 0, so a lone leader has place 0 and needs no points to move up.
TEST(Exchange, AnswersInTheClientsMembers) {
  EXPECT_EQ(RankJson(Rank{41, 12, 5300}), R"({"place":41,"pointsForUpgrade":12,"overallPlaces":5300})");
  EXPECT_EQ(RankJson(Rank{0, 0, 1}), R"({"place":0,"pointsForUpgrade":0,"overallPlaces":1})");
}

}  // namespace
}  // namespace rummy::rank
