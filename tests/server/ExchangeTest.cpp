#include "server/Exchange.h"

#include <gtest/gtest.h>

namespace rummy::rank {
namespace {

TEST(Exchange, ReadsAReport) {
  const Routed r = Route("GET", "/rummy/score?v=2&clid=77&p=35", "/rummy/score");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 77);
  EXPECT_EQ(r.report.points, 35);
}

TEST(Exchange, ReadsTheBoundsParametersInAnyOrderAndIgnoresOthers) {
  Routed r = Route("GET", "/rummy/score?p=2147483647&x=1&clid=2147483646&v=2&", "/rummy/score");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 2147483646);
  EXPECT_EQ(r.report.points, 2147483647);
  r = Route("GET", "/rummy/score?v=2&clid=1&p=0", "/rummy/score");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 1);
  EXPECT_EQ(r.report.points, 0);
  r = Route("GET", "http://localhost:8091/rummy/score?v=2&clid=%31%32&p=007", "/rummy/score");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report.client, 12);
  EXPECT_EQ(r.report.points, 7);
}

TEST(Exchange, OtherPathsAreNotFoundAndOtherMethodsNotAllowed) {
  EXPECT_EQ(Route("GET", "/rummy/scores?v=2&clid=1&p=1", "/rummy/score").status, 404);
  EXPECT_EQ(Route("GET", "/rummy/score/?v=2&clid=1&p=1", "/rummy/score").status, 404);
  EXPECT_EQ(Route("GET", "/other/score?v=2&clid=1&p=1", "/rummy/score").status, 404);
  EXPECT_EQ(Route("POST", "/nothing", "/rummy/score").status, 404);
  for (const char* method : {"POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH", "get"})
    EXPECT_EQ(Route(method, "/rummy/score?v=2&clid=1&p=1", "/rummy/score").status, 405) << method;
}

TEST(Exchange, BadInputIsRefusedWithAShortJsonError) {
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
    const Routed r = Route("GET", std::string("/rummy/score") + query, "/rummy/score");
    EXPECT_EQ(r.status, 400) << query;
    EXPECT_TRUE(r.body.starts_with("{\"error\":\"")) << r.body;
    EXPECT_LT(r.body.size(), 80u);
  }
}

TEST(Exchange, DecimalsAreDigitsOnly) {
  int64_t value = 0;
  EXPECT_TRUE(ParseDecimal("0", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(ParseDecimal("0000000000002147483647", value));
  EXPECT_EQ(value, 2147483647);
  for (const char* bad : {"", "-0", "+0", " 1", "1 ", "12345678901", "1_0", "٣"}) EXPECT_FALSE(ParseDecimal(bad, value)) << bad;
}

TEST(Exchange, AnswersInTheClientsMembers) {
  EXPECT_EQ(RankJson(Rank{41, 12, 5300}), R"({"place":41,"pointsForUpgrade":12,"overallPlaces":5300})");
  EXPECT_EQ(RankJson(Rank{0, 0, 1}), R"({"place":0,"pointsForUpgrade":0,"overallPlaces":1})");
}

}  // namespace
}  // namespace rummy::rank
