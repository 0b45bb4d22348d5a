// The exchange and the front's bounds, against a server in the test process, with each backend:
// the embedded SQLite file and a Redis of the test's own.
#include "server/RankServer.h"

#include <gtest/gtest.h>

#include <span>

#include "core/LogCapture.h"
#include "server/RedisStore.h"
#include "server/SqliteStore.h"
#include "record/GameRecordJson.h"
#include "tests/server/FinishedGames.h"
#include "tests/server/ServerTestSupport.h"

namespace rummy::rank {
namespace {

using namespace rank_test;
using namespace std::string_literals;

class RankServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "redis") {
      if (!RedisServer::Available()) GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh installs it)";
      redis = std::make_unique<RedisServer>();
      ASSERT_TRUE(redis->Start()) << "cannot start redis-server";
    }
    Start();
  }

  std::vector<std::unique_ptr<RankStore>> Stores() {
    std::vector<std::unique_ptr<RankStore>> stores;
    if (GetParam() == "redis") {
      for (int i = 0; i < 2; ++i) stores.push_back(std::make_unique<RedisStore>(RedisAddress{"127.0.0.1", redis->port, "rummy:rank"}));
    } else {
      stores.push_back(std::make_unique<SqliteStore>(dir.File("rank.sqlite3")));
    }
    return stores;
  }

  // The ranking cases report plainly, as old clients do; the ownership cases need no option.
  void Start(ServerOptions options = PlainReportsTaken()) {
    server.reset();
    if (options.listen.empty()) options.listen = {"127.0.0.1"};
    options.port = 0;
    server = std::make_unique<RankServer>(options, Stores());
    server->Start();
    port = server->Port();
  }

  static ServerOptions PlainReportsTaken() {
    ServerOptions options;
    options.acceptPlainReports = true;
    return options;
  }
  // The ownership cases send hundreds of requests from one address and for one installation.
  static ServerOptions Unlimited(ServerOptions options = {}) {
    options.limits.requestsPerSecond = 0;
    options.limits.reportsPerMinute = 0;
    return options;
  }

  Ranked At(long long client, long long points) { return Ask(port, client, points); }

  TempDir dir;
  std::unique_ptr<RedisServer> redis;
  std::unique_ptr<RankServer> server;
  int port = 0;
};

TEST_P(RankServerTest, FirstReportIsTheBestOfOne) { EXPECT_EQ(At(5, 100), (Ranked{0, 0, 1})); }

TEST_P(RankServerTest, PlaceCountsTheInstallationsWithMorePoints) {
  At(1, 50), At(2, 70), At(3, 90);
  EXPECT_EQ(At(4, 60), (Ranked{2, 10, 4}));  // 70 and 90 above; 70 is the next place
  EXPECT_EQ(At(5, 10), (Ranked{4, 40, 5}));
}

TEST_P(RankServerTest, EqualPointsShareAPlace) {
  At(1, 100), At(2, 100), At(3, 200);
  EXPECT_EQ(At(4, 100), (Ranked{1, 100, 4}));
  EXPECT_EQ(At(1, 100), (Ranked{1, 100, 4}));  // the same report again: same answer
  EXPECT_EQ(At(5, 50), (Ranked{4, 50, 5}));    // behind the three with 100
}

TEST_P(RankServerTest, TheBestHasPlaceZeroAndNothingToUpgrade) {
  At(1, 10), At(2, 20);
  EXPECT_EQ(At(3, 2147483647), (Ranked{0, 0, 3}));
  EXPECT_EQ(At(4, 2147483647), (Ranked{0, 0, 4}));  // a tie at the top
  EXPECT_EQ(At(5, 0), (Ranked{4, 10, 5}));
}

TEST_P(RankServerTest, AnUnknownClientIsRecordedAndRanked) {
  At(1, 500);
  EXPECT_EQ(At(2147483646, 0), (Ranked{1, 500, 2}));
  EXPECT_EQ(At(3, 1000), (Ranked{0, 0, 3}));
}

TEST_P(RankServerTest, TheLatestReportOfAClientReplacesItsEarlierOne) {
  At(1, 100), At(2, 200);
  EXPECT_EQ(At(1, 300), (Ranked{0, 0, 2}));
  EXPECT_EQ(At(2, 200), (Ranked{1, 100, 2}));
  EXPECT_EQ(At(1, 0), (Ranked{1, 200, 2}));  // points may go down too: the latest wins
  EXPECT_EQ(At(3, 150), (Ranked{1, 50, 3}));
}

TEST_P(RankServerTest, BadInputGets400AndChangesNothing) {
  At(1, 100);
  const char* bad[] = {"/rummy/score", "/rummy/score?v=1&clid=2&p=5", "/rummy/score?clid=2&p=5",
                       "/rummy/score?v=2&clid=0&p=5", "/rummy/score?v=2&clid=2147483647&p=5",
                       "/rummy/score?v=2&clid=2&p=-5", "/rummy/score?v=2&clid=2&p=2147483648",
                       "/rummy/score?v=2&clid=2&p=abc", "/rummy/score?v=2&clid=2", "/rummy/score?v=2&p=5",
                       "/rummy/score?v=2&clid=2&p=5&p=6", "/rummy/score?v=2&clid=1&p=%41"};
  for (const char* target : bad) {
    const Response r = Get(port, target);
    EXPECT_EQ(r.status, 400) << target;
    EXPECT_TRUE(r.body.starts_with("{\"error\":")) << r.body;
    EXPECT_NE(r.head.find("Content-Type: application/json"), std::string::npos);
  }
  EXPECT_EQ(At(1, 100), (Ranked{0, 0, 1}));  // nobody new, client 1 unchanged
}

TEST_P(RankServerTest, OtherPathsAre404AndOtherMethods405) {
  EXPECT_EQ(Get(port, "/").status, 404);
  EXPECT_EQ(Get(port, "/rummy").status, 404);
  EXPECT_EQ(Get(port, "/rummy/scores?v=2&clid=1&p=1").status, 404);
  for (const char* method : {"POST", "PUT", "DELETE", "HEAD"}) {
    const Response r = Request(port, method, "/rummy/score?v=2&clid=1&p=1");
    EXPECT_EQ(r.status, 405) << method;
    EXPECT_NE(r.head.find("Allow: GET"), std::string::npos);
  }
  EXPECT_EQ(At(2, 1), (Ranked{0, 0, 1}));  // nothing was recorded
}

TEST_P(RankServerTest, ABasePathOfTheHostsChoice) {
  ServerOptions options = PlainReportsTaken();
  options.base = "/games/rank/";
  Start(options);
  EXPECT_EQ(Get(port, "/rummy/score?v=2&clid=1&p=1").status, 404);
  EXPECT_EQ(Ask(port, 1, 1, "/games/rank"), (Ranked{0, 0, 1}));
}

TEST_P(RankServerTest, ReportsSurviveARestart) {
  At(1, 100), At(2, 300), At(1, 200);
  Start();  // a new server on the same file or Redis
  EXPECT_EQ(At(3, 250), (Ranked{1, 50, 3}));
  EXPECT_EQ(At(1, 200), (Ranked{2, 50, 3}));
}

TEST_P(RankServerTest, ManyConcurrentClientsAllGetTheirAnswers) {
  ServerOptions options = PlainReportsTaken();
  options.limits.requestsPerSecond = 0;  // all of them come from one address
  Start(options);
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i)
        if (Ask(port, t * 1000 + i + 1, i).overallPlaces > 0) ++answered;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(answered.load(), 800);
  EXPECT_EQ(At(999999, 49), (Ranked{0, 0, 801}));
}

// ---- who may write

TEST_P(RankServerTest, AProvenReportCountsOnceItsKeyIsRegistered) {
  Start(Unlimited());
  const Installation seven(7);
  EXPECT_EQ(seven.Report(port, 100, 1).status, 401);  // not registered yet
  EXPECT_EQ(seven.Register(port).status, 200);
  EXPECT_EQ(seven.Register(port).body, R"({"registered":true})");  // again (a lost answer): still its own
  EXPECT_EQ(seven.Reported(port, 100, 2), (Ranked{0, 0, 1}));
  EXPECT_EQ(seven.Reported(port, 40, 5), (Ranked{0, 0, 1}));  // numbers may skip; points may go down
  const Installation eight(8);
  ASSERT_EQ(eight.Register(port).status, 200);
  EXPECT_EQ(eight.Reported(port, 50, 1), (Ranked{0, 0, 2}));
  Start(Unlimited());  // keys and report numbers survive a restart
  EXPECT_EQ(seven.Report(port, 60, 5).status, 403);
  EXPECT_EQ(seven.Reported(port, 60, 6), (Ranked{0, 0, 2}));
}

std::string WithPoints(std::string target, int points) {
  const size_t at = target.find("&p=") + 3;
  return target.replace(at, target.find('&', at) - at, std::to_string(points));
}

// Each kind of forged or copied report, 100 times over: refused, and nothing stored changes.
TEST_P(RankServerTest, AReportWithoutItsProofIsRefusedAndChangesNothing) {
  Start(Unlimited(PlainReportsTaken()));
  const Installation owner(7), thief(8, 99);
  ASSERT_EQ(owner.Register(port).status, 200);
  ASSERT_EQ(owner.Reported(port, 5000, 10), (Ranked{0, 0, 1}));
  EXPECT_EQ(Installation(7, 99).Register(port).status, 409);  // the number has its key
  int refused = 0, tries = 0;
  for (int i = 0; i < 100; ++i) {
    const std::string points = std::to_string(i);
    const std::string forged[] = {
        "/rummy/score?v=2&clid=7&p=" + points,                      // plain, for a number with a key
        thief.Target(7, i, 11 + i),                                 // proven with another key
        "/rummy/score?v=3&clid=7&p=" + points + "&seq=" + std::to_string(11 + i) + "&mac=" + std::string(64, '0'),
        WithPoints(owner.Target(7, 5000, 11 + i), 9000 + i),        // a report of the owner, points changed
        owner.Target(7, 5000, 10),                                  // a copied report, sent again
    };
    for (const std::string& target : forged) {
      const Response r = Get(port, target);
      ++tries;
      refused += r.status == 403 && r.body.starts_with("{\"error\":");
    }
  }
  EXPECT_EQ(refused, tries);
  EXPECT_EQ(thief.Register(port).status, 200);
  EXPECT_EQ(thief.Reported(port, 4999, 1), (Ranked{1, 1, 2}));  // 7 still has its 5000
}

TEST_P(RankServerTest, AFloodOfPlainReportsWritesNothingByDefault) {
  Start(Unlimited());
  int unauthorized = 0;
  for (int client = 1; client <= 1000; ++client)
    unauthorized += Get(port, "/rummy/score?v=2&clid=" + std::to_string(client) + "&p=2147483647").status == 401;
  EXPECT_EQ(unauthorized, 1000);
  const Installation real(5000);
  ASSERT_EQ(real.Register(port).status, 200);
  EXPECT_EQ(real.Reported(port, 5000, 1), (Ranked{0, 0, 1}));  // alone in the ranking
}


// ---- replayed games

int64_t PointsOf(const Response& answer) {
  static const std::regex points(R"("points":(\d+))");
  std::smatch found;
  return std::regex_search(answer.body, found, points) ? std::stoll(found[1]) : -1;
}

uint64_t DealNumber(const std::string& hex) { return std::stoull(hex, nullptr, 16); }

// Registers the installation and returns the deals it is handed.
std::vector<std::string> RegisteredDeals(int port, const Installation& installation) {
  EXPECT_EQ(installation.Register(port).status, 200);
  return installation.Deals(port);
}

// A game's request that the server must refuse, and a part of the reason it must give.
struct Refused {
  const char* name;
  Response answer;
  int status;
  const char* reason;
};

void ExpectRefused(std::span<const Refused> refused) {
  for (const Refused& r : refused) {
    EXPECT_EQ(r.answer.status, r.status) << r.name << ": " << r.answer.body;
    EXPECT_NE(r.answer.body.find(r.reason), std::string::npos) << r.name << ": " << r.answer.body;
  }
}

// An installation's points are the sum of its games of deals it was handed: a deal is held until
// played, and playing one gives up the ones handed out before it; a game dealt on the device is
// replayed but not ranked, and from the first ranked game on, score reports change nothing.
// All of it survives a restart.
TEST_P(RankServerTest, AGameOfAHandedOutDealAddsItsPointsAndGivesUpTheDealsBeforeIt) {
  Start(Unlimited());
  const Installation seven(7);
  ASSERT_EQ(seven.Register(port).status, 200);
  ASSERT_EQ(seven.Reported(port, 5000, 1), (Ranked{0, 0, 1}));  // claimed before its first game
  const std::vector<std::string> deals = seven.Deals(port);
  ASSERT_EQ(deals.size(), MAX_HANDED_DEALS);
  EXPECT_EQ(seven.Deals(port, 2), deals) << "the same deals until they are played";
  EXPECT_TRUE(Installation(8).Deals(port).empty()) << "a number without a key gets none";

  const FinishedGame second = PlayFinishedGame(1, DealNumber(deals[1]));
  const Response ranked = seven.Game(port, second.text, 2);
  ASSERT_EQ(ranked.status, 200) << ranked.body;
  EXPECT_NE(ranked.body.find(R"("ranked":true)"), std::string::npos) << ranked.body;
  EXPECT_EQ(PointsOf(ranked), second.points) << "the points claimed before do not count";
  const std::vector<std::string> held = seven.Deals(port, 3);
  ASSERT_EQ(held.size(), MAX_HANDED_DEALS) << "topped up";
  EXPECT_EQ(std::vector(held.begin(), held.begin() + 3), std::vector(deals.begin() + 2, deals.end()));

  EXPECT_EQ(seven.Game(port, PlayFinishedGame(2, DealNumber(deals[0])).text, 3).status, 403) << "given up";
  EXPECT_EQ(seven.Game(port, second.text, 4).status, 403) << "played already";
  EXPECT_EQ(seven.Game(port, PlayFinishedGame(3, DealNumber(deals[2])).text, 2).status, 403) << "an old number";
  const Response alone = seven.Game(port, PlayFinishedGame(4, std::nullopt).text, 5);
  EXPECT_EQ(alone.status, 200) << alone.body;
  EXPECT_NE(alone.body.find(R"("ranked":false)"), std::string::npos) << alone.body;
  EXPECT_EQ(PointsOf(alone), second.points);
  EXPECT_EQ(seven.Report(port, 9999, 6).status, 403) << "its points come from its games";
  EXPECT_EQ(server->Games().ranked, 1);
  EXPECT_EQ(server->Games().unranked, 1);
  EXPECT_EQ(server->Games().refused, 3);

  Start(Unlimited());  // a new server on the same file or Redis
  EXPECT_EQ(seven.Deals(port, 4), held);
  const FinishedGame third = PlayFinishedGame(5, DealNumber(deals[2]));
  EXPECT_EQ(PointsOf(seven.Game(port, third.text, 7)), second.points + third.points);
  EXPECT_EQ(seven.Report(port, 9999, 8).status, 403);
  EXPECT_EQ(Installation(9).Register(port).status, 200);
  EXPECT_EQ(Installation(9).Reported(port, 1, 1).overallPlaces, 2) << "score reports of others still rank";
}

// The forgeries a device can send with its own valid proof, and the ones without it: refused
// with their reason, and nothing they claim is counted.
TEST_P(RankServerTest, AGameThatDoesNotReplayOrWasNotHandedOutIsRefusedWithItsReason) {
  Start(Unlimited());
  const Installation seven(7);
  const std::vector<std::string> deals = RegisteredDeals(port, seven);
  ASSERT_FALSE(deals.empty());
  const FinishedGame game = PlayFinishedGame(11, DealNumber(deals[0]));
  record::GameRecord moved = game.record, raised = game.record;
  moved.turns[3].steps.back().move.cardId += 1;
  raised.end->totals[0] += 1;
  const std::string elsewhere = PlayFinishedGame(12, 0xbad5eed).text;
  const Refused refused[] = {
      {"one move changed", seven.Game(port, record::WriteRecord(moved), 1), 422, "the computer plays"},
      {"a total raised by one", seven.Game(port, record::WriteRecord(raised), 2), 422, "the game's totals are"},
      {"a deal not handed out", seven.Game(port, elsewhere, 3), 403, "not handed out"},
      {"changed after its proof", seven.Game(port, elsewhere, 4, &game.text), 403, "the proof does not match"},
      {"a number without a key", Installation(8).Game(port, game.text, 1), 401, "not registered"},
  };
  ExpectRefused(refused);
  const Response genuine = seven.Game(port, game.text, 5);
  EXPECT_EQ(PointsOf(genuine), game.points) << genuine.body;
  EXPECT_EQ(server->Games().refused, 5);
}

// A game's proof is checked before its record is replayed: a request that does not prove its
// installation, or that repeats a number taken, costs no replay and counts as refused.
TEST_P(RankServerTest, AGameWithoutItsProofIsRefusedBeforeItIsReplayed) {
  Start(Unlimited());
  const Installation seven(7);
  const std::vector<std::string> deals = RegisteredDeals(port, seven);
  ASSERT_GE(deals.size(), 2u);
  const FinishedGame game = PlayFinishedGame(21, DealNumber(deals[0]));
  const Response genuine = seven.Game(port, game.text, 3);
  ASSERT_EQ(genuine.status, 200) << genuine.body;
  EXPECT_EQ(server->Games().replayed, 1);

  const FinishedGame next = PlayFinishedGame(22, DealNumber(deals[1]));
  const Refused unproven[] = {
      {"another key's proof", Installation(7, 2).Game(port, next.text, 4), 403, "the proof does not match"},
      {"a proof of another record", seven.Game(port, next.text, 4, &game.text), 403, "the proof does not match"},
      {"a number without a key", Installation(8).Game(port, next.text, 1), 401, "not registered"},
      {"the number taken", seven.Game(port, next.text, 3), 403, "seq must be above"},
      {"an older number", seven.Game(port, next.text, 2), 403, "seq must be above"},
  };
  ExpectRefused(unproven);
  EXPECT_EQ(server->Games().replayed, 1) << "none of them was replayed";
  EXPECT_EQ(server->Games().refused, static_cast<int64_t>(std::size(unproven)));
  const Response counted = seven.Game(port, next.text, 4);
  EXPECT_EQ(PointsOf(counted), game.points + next.points) << counted.body;
  EXPECT_EQ(server->Games().replayed, 2);
}

// Two games sent at once with one report number both pass the check before the replay; the
// store lets only one of them count.
TEST_P(RankServerTest, OfTwoGamesWithOneNumberOnlyOneCounts) {
  Start(Unlimited());
  const Installation seven(7);
  const std::vector<std::string> deals = RegisteredDeals(port, seven);
  ASSERT_GE(deals.size(), 2u);
  const FinishedGame first = PlayFinishedGame(31, DealNumber(deals[0]));
  const FinishedGame second = PlayFinishedGame(32, DealNumber(deals[1]));
  Response answers[2];
  std::thread other([&] { answers[1] = seven.Game(port, second.text, 1); });
  answers[0] = seven.Game(port, first.text, 1);
  other.join();
  const int winner = answers[0].status == 200 ? 0 : 1;
  ASSERT_EQ(answers[winner].status, 200) << answers[0].body << " / " << answers[1].body;
  EXPECT_EQ(answers[1 - winner].status, 403) << answers[1 - winner].body;
  EXPECT_EQ(PointsOf(answers[winner]), (winner == 0 ? first : second).points);
  EXPECT_EQ(server->Games().ranked, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RankServerTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

// ---- the HTTP front's bounds (shared by both backends; the SQLite one serves here)

class RankFrontTest : public ::testing::Test {
 protected:
  void Start(ServerOptions options) {
    options.listen = {"127.0.0.1"};
    options.port = 0;
    options.acceptPlainReports = true;
    std::vector<std::unique_ptr<RankStore>> stores;
    stores.push_back(std::make_unique<SqliteStore>(dir.File("rank.sqlite3")));
    server = std::make_unique<RankServer>(options, std::move(stores));
    server->Start();
    port = server->Port();
  }
  TempDir dir;
  std::unique_ptr<RankServer> server;
  int port = 0;
};

TEST_F(RankFrontTest, KeepAliveServesSeveralRequestsAndPipelinedOnesInOrder) {
  Start({});
  const int fd = Connect(port);
  const std::string two = "GET /rummy/score?v=2&clid=1&p=10 HTTP/1.1\r\nHost: x\r\n\r\n"
                          "GET /rummy/score?v=2&clid=2&p=20 HTTP/1.1\r\nHost: x\r\n\r\n"
                          "GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  send(fd, two.data(), two.size(), MSG_NOSIGNAL);
  const std::string text = ReadAll(fd);
  close(fd);
  const size_t first = text.find(R"({"place":0,"pointsForUpgrade":0,"overallPlaces":1})");
  const size_t second = text.find(R"({"place":0,"pointsForUpgrade":0,"overallPlaces":2})");
  const size_t third = text.find("HTTP/1.1 404");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  ASSERT_NE(third, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

// A game's record is the one body the front reads: bounded by its Content-Length, and after it
// the connection goes on with the next request.
TEST_F(RankFrontTest, AGamesRecordIsReadToItsLengthAndNoOtherBodyIs) {
  ServerOptions options;
  options.maxRecordBytes = 4096;
  Start(options);
  const std::string game = "POST /rummy/game?v=4&clid=7&seq=1&mac=" + std::string(64, '0') + " HTTP/1.1\r\nHost: x\r\n";
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"too large", game + "Content-Length: 4097\r\n\r\n", 413},
      {"no length", game + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411},
      {"no record", game + "Connection: close\r\nContent-Length: 0\r\n\r\n", 400},
      {"a length beyond any number", game + "Content-Length: 99999999999999999999999\r\n\r\n", 413},
      {"not a POST", "GET /rummy/game?v=4&clid=7&seq=1&mac=" + std::string(64, '0') + " HTTP/1.1\r\nConnection: close\r\n\r\n", 405},
      {"a report with a body", "GET /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", 400},
  };
  for (const Case& c : cases) EXPECT_EQ(SendRaw(port, c.request).status, c.status) << c.name;
  EXPECT_NE(SendRaw(port, cases[4].request).head.find("Allow: POST"), std::string::npos);

  // Proven, so that the record is read and replayed.
  const Installation seven(7);
  ASSERT_EQ(seven.Register(port).status, 200);
  KeepAliveClient client(port);
  const std::string record = "GET /rummy/score?v=2&clid=5&p=5 HTTP/1.1\r\n\r\n";  // a request, as a body
  const zolb::core::Digest256 mac = zolb::core::RankGameProof(seven.key, 7, 1, zolb::core::Sha256::Of(record));
  const std::string proven =
      "POST /rummy/game?v=4&clid=7&seq=1&mac=" + zolb::core::ToHex(mac.data(), mac.size()) + " HTTP/1.1\r\nHost: x\r\n";
  client.Send(proven + "Content-Length: " + std::to_string(record.size()) + "\r\n\r\n" + record +
              "GET /rummy/score?v=2&clid=6&p=6 HTTP/1.1\r\n\r\n");
  const Response unreadable = client.Read();
  EXPECT_EQ(unreadable.status, 422);
  EXPECT_NE(unreadable.body.find("the record cannot be read"), std::string::npos) << unreadable.body;
  EXPECT_EQ(Read(client.Read()), (Ranked{0, 0, 1})) << "installation 5 is no request of its own";
  EXPECT_EQ(SendRaw(port, game + "Connection: close\r\nContent-Length: 3\r\n\r\nabc").status, 403)
      << "a wrong proof";
  EXPECT_EQ(server->Games().replayed, 1) << "only the proven record was replayed";
}

TEST_F(RankFrontTest, OversizedHeadsAreRefusedAndTheConnectionClosed) {
  ServerOptions options;
  options.maxHeadBytes = 1024;
  Start(options);
  const Response big = SendRaw(port, "GET /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nX: " + std::string(2000, 'a') + "\r\n\r\n");
  EXPECT_EQ(big.status, 431);
  const Response longTarget = Get(port, "/rummy/score?v=2&clid=1&p=1&pad=" + std::string(3000, 'b'));
  EXPECT_EQ(longTarget.status, 431);
  EXPECT_EQ(Ask(port, 1, 1), (Ranked{0, 0, 1}));
}

TEST_F(RankFrontTest, MalformedRequestsGet400AndBodiesAreNotTaken) {
  Start({});
  EXPECT_EQ(SendRaw(port, "NONSENSE\r\n\r\n").status, 400);
  EXPECT_EQ(SendRaw(port, "GET /rummy/score HTTP/2.0\r\n\r\n").status, 505);
  EXPECT_EQ(SendRaw(port, "GET /x HTTP/1.1\r\nno colon here\r\n\r\n").status, 400);
  const Response withBody = SendRaw(port, "GET /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello");
  EXPECT_EQ(withBody.status, 400);
  EXPECT_NE(withBody.head.find("Connection: close"), std::string::npos);
  const Response post = SendRaw(port, "POST /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(post.status, 405);
  EXPECT_EQ(Ask(port, 2, 1), (Ranked{0, 0, 1}));  // neither was recorded
}

// A body announced in two ways (or hidden behind a space before the colon) would be a second
// request to a reader that takes the other way: refused, the connection closed, and what
// followed never answered nor recorded.
TEST_F(RankFrontTest, SmuggledRequestsAreRefusedAndTheirConnectionClosed) {
  Start({});
  const std::string smuggled = "GET /rummy/score?v=2&clid=9001&p=2147483647 HTTP/1.1\r\nHost: x\r\n\r\n";
  const char* heads[] = {
      "Content-Length : 61\r\n",
      "Transfer-Encoding : chunked\r\n",
      "Content-Length: 61\r\nContent-Length: 61\r\n",
      "Content-Length: 61\r\nTransfer-Encoding: chunked\r\n",
      "Transfer-Encoding: chunked\r\nContent-Length: 0\r\n",
  };
  for (const char* header : heads) {
    const int fd = Connect(port);
    const std::string request = "GET /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nHost: x\r\n" + std::string(header) + "\r\n" + smuggled;
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    const std::string text = ReadAll(fd);
    close(fd);
    const Response refused = Parse(text);
    EXPECT_EQ(refused.status, 400) << header;
    EXPECT_NE(refused.head.find("Connection: close"), std::string::npos) << header;
    EXPECT_EQ(text.find("HTTP/1.1", 1), std::string::npos) << header << "answered twice: " << text;
  }
  EXPECT_EQ(Ask(port, 2, 1), (Ranked{0, 0, 1}));  // neither 1 nor 9001 was recorded
}

TEST_F(RankFrontTest, ARequestLogLineHoldsNoControlBytesOfTheClient) {
  zolb::core::LogCapture log;
  ServerOptions options;
  options.logRequests = true;
  Start(options);
  EXPECT_EQ(SendRaw(port, "GET /\x1b[2J\x1b]0;owned\x07\0x HTTP/1.1\r\nConnection: close\r\n\r\n"s).status, 404);
  std::string logged;
  for (const auto& line : log.Lines()) logged += line.text + "\n";
  EXPECT_NE(logged.find("request GET /\\x1b[2J\\x1b]0;owned\\x07\\x00x -> 404"), std::string::npos) << logged;
  EXPECT_EQ(logged.find_first_of(std::string("\x1b\x07\0\r", 4)), std::string::npos) << logged;
}

// Several loopback addresses stand for several clients.
TEST_F(RankFrontTest, OneAddressCannotHoldEveryConnection) {
  ServerOptions options;
  options.limits.connectionsPerAddress = 3;
  Start(options);
  std::vector<int> held;
  for (int i = 0; i < 3; ++i) held.push_back(Connect(port, "127.0.0.1", "127.0.0.2"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  KeepAliveClient fourth(port, "127.0.0.2");
  fourth.Send("GET /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nHost: x\r\n\r\n");
  const Response crowded = fourth.Read();
  EXPECT_EQ(crowded.status, 429);
  EXPECT_NE(crowded.head.find("Retry-After: 1"), std::string::npos) << crowded.head;
  KeepAliveClient other(port, "127.0.0.3");
  EXPECT_EQ(other.Exchange("GET", "/rummy/score?v=2&clid=2&p=1").status, 200);
  close(held.back());  // one of the three goes: the address may open another
  held.pop_back();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  KeepAliveClient again(port, "127.0.0.2");
  EXPECT_EQ(again.Exchange("GET", "/rummy/score?v=2&clid=3&p=1").status, 200);
  for (int fd : held) close(fd);
}

TEST_F(RankFrontTest, RequestsPerAddressAndReportsPerInstallationAreBounded) {
  ServerOptions options;
  options.limits.requestsPerSecond = 5;
  options.limits.reportsPerMinute = 2;
  Start(options);
  KeepAliveClient fast(port, "127.0.0.2");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fast.Exchange("GET", "/nothing").status, 404) << i;
  const Response limited = fast.Exchange("GET", "/rummy/score?v=2&clid=1&p=1");
  EXPECT_EQ(limited.status, 429);
  EXPECT_NE(limited.head.find("Retry-After: 1"), std::string::npos) << limited.head;
  EXPECT_EQ(fast.Exchange("GET", "/nothing").status, 429);  // the connection stays

  KeepAliveClient player(port, "127.0.0.3");
  EXPECT_EQ(player.Exchange("GET", "/rummy/score?v=2&clid=7&p=100").status, 200);
  EXPECT_EQ(player.Exchange("GET", "/rummy/score?v=2&clid=7&p=200").status, 200);
  EXPECT_EQ(player.Exchange("GET", "/rummy/score?v=2&clid=7&p=300").status, 429);  // not recorded
  EXPECT_EQ(player.Exchange("GET", "/rummy/score?v=2&clid=8&p=250").body,
            R"({"place":0,"pointsForUpgrade":0,"overallPlaces":2})");

  // A game refused for its address's bound before its record is read: the record (here a
  // request) is not taken as a request of its own, and the connection closes.
  const std::string record = "GET /rummy/score?v=2&clid=9&p=999 HTTP/1.1\r\n\r\n";
  KeepAliveClient sender(port, "127.0.0.4");
  std::string requests;
  for (int i = 0; i < 5; ++i) requests += "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n";
  sender.Send(requests + "POST /rummy/game?v=4&clid=7&seq=1&mac=" + std::string(64, '0') + " HTTP/1.1\r\nHost: x\r\n" +
              "Content-Length: " + std::to_string(record.size()) + "\r\n\r\n" + record);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sender.Read().status, 404) << i;
  const Response refused = sender.Read();
  EXPECT_EQ(refused.status, 429);
  EXPECT_NE(refused.head.find("Connection: close"), std::string::npos) << refused.head;
  EXPECT_TRUE(sender.ClosedCleanly()) << sender.Unread();
  EXPECT_EQ(player.Exchange("GET", "/rummy/score?v=2&clid=10&p=1").body,
            R"({"place":2,"pointsForUpgrade":199,"overallPlaces":3})")
      << "installation 9 is not recorded";
}

// Games with a wrong proof in another installation's name do not use up that installation's
// reports; its own games do.
TEST_F(RankFrontTest, OnlyProvenGamesCountAgainstTheirInstallationsReports) {
  ServerOptions options;
  options.limits.reportsPerMinute = 3;
  Start(options);
  const Installation seven(7), forger(7, 2);
  ASSERT_EQ(seven.Register(port).status, 200);  // its first report
  const std::string record = PlayFinishedGame(41, std::nullopt).text;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(forger.Game(port, record, i).status, 403) << i;
  EXPECT_EQ(seven.Game(port, record, 1).status, 200);
  EXPECT_EQ(seven.Game(port, record, 2).status, 200);
  const Response limited = seven.Game(port, record, 3);
  EXPECT_EQ(limited.status, 429);
  EXPECT_NE(limited.head.find("Retry-After: "), std::string::npos) << limited.head;
  EXPECT_EQ(server->Games().replayed, 2);
}

// Near the bound, idle connections are closed after a second (until it is no longer near), so
// that a new client gets in; far from it they keep their idle time.
TEST_F(RankFrontTest, IdleConnectionsMakeRoomNearTheBound) {
  ServerOptions options;
  options.maxConnections = 8;
  options.idleSeconds = 30;
  Start(options);
  std::vector<int> idle;
  for (int i = 0; i < 8; ++i) idle.push_back(Connect(port));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Get(port, "/rummy/score?v=2&clid=1&p=1").status, 503);  // full
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Ask(port, 1, 1), (Ranked{0, 0, 1}));
  int closed = 0;
  for (int fd : idle) {
    pollfd p{fd, POLLIN, 0};
    char byte;
    if (poll(&p, 1, 0) == 1 && recv(fd, &byte, 1, 0) == 0) ++closed;
    close(fd);
  }
  EXPECT_GE(closed, 2);  // down below 7 of 8

  std::vector<int> few{Connect(port), Connect(port)};
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  for (int fd : few) {
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "an idle connection was closed far from the bound";
    close(fd);
  }
}

TEST_F(RankFrontTest, SlowAndIdleConnectionsTimeOut) {
  ServerOptions options;
  options.requestSeconds = 0.3;
  options.idleSeconds = 0.3;
  Start(options);
  const auto started = std::chrono::steady_clock::now();
  const int slow = Connect(port);
  send(slow, "GET /rummy/sc", 13, MSG_NOSIGNAL);  // and never the rest
  const int idle = Connect(port);
  const Response timedOut = Parse(ReadAll(slow, 3));
  EXPECT_EQ(timedOut.status, 408);
  EXPECT_EQ(ReadAll(idle, 3), "");  // closed without a word
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  close(slow);
  close(idle);
}

TEST_F(RankFrontTest, TheNumberOfConnectionsIsBounded) {
  ServerOptions options;
  options.maxConnections = 4;
  Start(options);
  std::vector<int> open;
  for (int i = 0; i < 4; ++i) open.push_back(Connect(port));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Get(port, "/rummy/score?v=2&clid=1&p=1").status, 503);
  for (int fd : open) close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Ask(port, 1, 1), (Ranked{0, 0, 1}));
}

TEST_F(RankFrontTest, ARefusedClientReadsTheWholeAnswerAndAnOrderlyClose) {
  ServerOptions options;
  options.maxConnections = 2;
  Start(options);
  std::vector<int> open;
  for (int i = 0; i < 2; ++i) open.push_back(Connect(port));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  KeepAliveClient refused(port);
  // The request is on its way before the server answers: closing on it unread would reset.
  refused.Send("GET /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nHost: localhost\r\n\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Response busy = refused.Read();
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(busy.body, R"({"error":"too many connections"})");
  EXPECT_NE(busy.head.find("Connection: close"), std::string::npos);
  EXPECT_TRUE(refused.ClosedCleanly()) << "left: " << refused.Unread();
  for (int fd : open) close(fd);
}

TEST_F(RankFrontTest, AnswersToHeadCarryNoBodyOnAKeptConnection) {
  Start({});
  KeepAliveClient client(port);
  for (int round = 0; round < 2; ++round) {
    const Response head = client.Exchange("HEAD", "/rummy/score?v=2&clid=1&p=1");
    EXPECT_EQ(head.status, 405) << "round " << round;
    EXPECT_NE(head.head.find("Allow: GET"), std::string::npos);
    const Response get = client.Exchange("GET", "/rummy/score?v=2&clid=1&p=1");
    EXPECT_EQ(get.status, 200) << "round " << round << ", after a HEAD the next answer starts clean";
    EXPECT_EQ(get.body, R"({"place":0,"pointsForUpgrade":0,"overallPlaces":1})");
  }
  EXPECT_EQ(client.Unread(), "");
}

TEST_F(RankFrontTest, AnErrorThatClosesIsReadWholeThoughTheRequestHadABody) {
  Start({});
  KeepAliveClient client(port);
  client.Send("GET /rummy/score?v=2&clid=1&p=1 HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(client.Read().status, 400);
  EXPECT_TRUE(client.ClosedCleanly()) << "left: " << client.Unread();
}

TEST_F(RankFrontTest, TheDefaultListensOnBothLoopbackAddresses) {
  ServerOptions options;
  options.port = 0;
  std::vector<std::unique_ptr<RankStore>> stores;
  stores.push_back(std::make_unique<SqliteStore>(dir.File("rank.sqlite3")));
  RankServer both(options, std::move(stores));
  both.Start();
  const auto urls = both.Urls();
  ASSERT_GE(urls.size(), 1u);
  EXPECT_EQ(urls[0], "http://127.0.0.1:" + std::to_string(both.Port()) + "/rummy");
  if (urls.size() == 2) {
    EXPECT_EQ(urls[1], "http://[::1]:" + std::to_string(both.Port()) + "/rummy");
  }
}

}  // namespace
}  // namespace rummy::rank

// A Redis that asks for a password is reached with the one in RUMMY_REDIS_PASSWORD; without
// it, or with a wrong one, the store refuses to start instead of failing every report.
TEST(RedisStoreTest, AuthenticatesWithThePasswordFromTheEnvironment) {
  using namespace rank_test;
  if (!RedisServer::Available()) GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh installs it)";
  RedisServer redis;
  ASSERT_TRUE(redis.Start("correct horse"));
  rummy::rank::RedisAddress address;
  address.port = redis.port;
  for (const char* password : {static_cast<const char*>(nullptr), "wrong"}) {
    if (password)
      setenv("RUMMY_REDIS_PASSWORD", password, 1);
    else
      unsetenv("RUMMY_REDIS_PASSWORD");
    EXPECT_THROW(rummy::rank::RedisStore{address}, std::runtime_error) << (password ? password : "no password");
  }
  setenv("RUMMY_REDIS_PASSWORD", "correct horse", 1);
  rummy::rank::RedisStore store(address);
  EXPECT_EQ(store.Count(), 0);
  unsetenv("RUMMY_REDIS_PASSWORD");
}
