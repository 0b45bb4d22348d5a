// The real rummy-rank-server program as a child process: its start line, a SIGKILL right after
// an answer (the answered report must be there after the restart), and its command line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/server/ServerTestSupport.h"

namespace {

using namespace rank_test;

// The first group is the port. The server is started with port 0, so the system picks a free one
// and this line is the only place to learn it.
const std::regex LISTENING(R"(listening on http://127\.0\.0\.1:(\d+)/rummy)");

struct Program {
  Child child;
  int port = 0;
  std::string output;

  // Returns once the server has announced its port, so a caller may connect at once. On false,
  // output holds what the program printed instead, for the assertion's message.
  bool Start(const std::vector<std::string>& store) {
    // The load here comes from one address, faster than one client may send, as old clients'
    // plain reports.
    std::vector<std::string> argv{RANK_SERVER_PROGRAM, "--port", "0", "--listen", "127.0.0.1",
                                  "--requests-per-second", "0", "--accept-plain-reports"};
    argv.insert(argv.end(), store.begin(), store.end());
    child = Child::Start(argv, true);
    const auto match = child.WaitForLine(LISTENING, output);
    if (!match) return false;
    port = std::stoi((*match)[1]);
    return true;
  }
};

// Runs each test once per backend, named by the parameter. The fixture is made anew for each test,
// so every ranking starts empty and the expected counts can be exact.
class ProgramTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Only the rank server is killed in these tests; this Redis keeps running and holds what the
  // restarted server finds.
  void SetUp() override {
    if (GetParam() == "redis") {
      if (!RedisServer::Available()) GTEST_SKIP() << "redis-server is not installed (scripts/setup.sh installs it)";
      redis = std::make_unique<RedisServer>();
      ASSERT_TRUE(redis->Start());
    }
  }
  // Gives the same arguments on each call within a test, so the second server opens the first
  // one's data.
  std::vector<std::string> Store() {
    if (GetParam() == "redis") return {"--redis", "127.0.0.1:" + std::to_string(redis->port)};
    return {"--db", dir.File("rank.sqlite3")};
  }
  TempDir dir;
  std::unique_ptr<RedisServer> redis;
};

TEST_P(ProgramTest, AnAnsweredReportSurvivesASigkillRightAfterTheAnswer) {
  Program server;
  ASSERT_TRUE(server.Start(Store())) << server.output;
  EXPECT_EQ(Ask(server.port, 1, 100), (Ranked{0, 0, 1}));
  EXPECT_EQ(Ask(server.port, 2, 300), (Ranked{0, 0, 2}));
  // Installation 1 moves from 100 to 200 and is still one of two; the 300 above it leaves one
  // place and 100 points to gain.
  EXPECT_EQ(Ask(server.port, 1, 200), (Ranked{1, 100, 2}));  // answered: must be durable now
  // A death by signal is reported as the negative signal number, an exit as its plain code.
  EXPECT_EQ(server.child.Kill(SIGKILL), -SIGKILL);

  Program again;
  ASSERT_TRUE(again.Start(Store())) << again.output;
  EXPECT_EQ(Ask(again.port, 3, 250), (Ranked{1, 50, 3}));
  // 300 and 250 are above 200, and the nearer is 50 away.
  EXPECT_EQ(Ask(again.port, 1, 200), (Ranked{2, 50, 3}));
}

// Eight threads send 40 reports each under numbers that never meet (1 to 40, 101 to 140, up to 701
// to 740), which makes 320 installations.
TEST_P(ProgramTest, ManyAnsweredReportsSurviveASigkillUnderLoad) {
  Program server;
  ASSERT_TRUE(server.Start(Store())) << server.output;
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // An answered report counts its own installation, so overallPlaces is at least 1.
      for (int i = 1; i <= 40; ++i)
        if (Ask(server.port, t * 100 + i, 1000 + i).overallPlaces > 0) ++answered;
    });
  // The kill has to wait for all threads: only then is each of the 320 reports known to be
  // answered and owed after the restart.
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(answered.load(), 320);
  server.child.Kill(SIGKILL);
  Program again;
  ASSERT_TRUE(again.Start(Store())) << again.output;
  // With 0 points all 320 are above it, and the lowest of them has 1000 + 1.
  EXPECT_EQ(Ask(again.port, 9999, 0), (Ranked{320, 1001, 321}));
}

// Keys and report numbers answered before a SIGKILL are there after it: a copy of the last
// answered report stays refused.
TEST_P(ProgramTest, AnsweredRegistrationsAndReportNumbersSurviveASigkill) {
  Program server;
  ASSERT_TRUE(server.Start(Store())) << server.output;
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int t = 1; t <= 8; ++t)
    threads.emplace_back([&, t] {
      const Installation installation(t);
      // A failed registration leaves the total short of 160, so the assertion after the join
      // catches it.
      if (installation.Register(server.port).status != 200) return;
      // The last argument is the report number, which must rise for one installation; sending its
      // 20 reports in order from one thread ensures that.
      for (int i = 1; i <= 20; ++i) answered += installation.Reported(server.port, 100 * t + i, i).overallPlaces > 0;
    });
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(answered.load(), 160);
  server.child.Kill(SIGKILL);
  Program again;
  ASSERT_TRUE(again.Start(Store())) << again.output;
  const Installation eight(8);
  // 820 points under number 20 was installation 8's last report.
  EXPECT_EQ(eight.Report(again.port, 820, 20).status, 403);
  EXPECT_EQ(eight.Register(again.port).status, 200);
  // The same number with a second key: the registration kept from before the kill is what refuses
  // it.
  EXPECT_EQ(Installation(8, 2).Register(again.port).status, 409);
  // The highest of the others is 720, from installation 7, so 821 leads the eight.
  EXPECT_EQ(eight.Reported(again.port, 821, 21), (Ranked{0, 0, 8}));
}

TEST_P(ProgramTest, StartsWithOneLineAndStopsOnSigterm) {
  Program server;
  ASSERT_TRUE(server.Start(Store())) << server.output;
  Ask(server.port, 1, 1);
  Get(server.port, "/rummy/score?v=9");  // a client's error is not the server's: no line
  // Leaves time for a stray line to be written before the stop, so that the count below would
  // include it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server.child.Stop(SIGTERM, server.output), 0);
  // The start line and the stop line, nothing per request.
  EXPECT_EQ(std::count(server.output.begin(), server.output.end(), '\n'), 2) << server.output;
  EXPECT_TRUE(server.output.starts_with("[info] rummy-rank-server: ranking 0 installations")) << server.output;
  EXPECT_NE(server.output.find("[info] rummy-rank-server: stopped by SIGTERM\n"), std::string::npos) << server.output;
}

// The parameter becomes the end of each test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ProgramTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

// A port out of range, two stores at once, an unknown option and an option without its value.
TEST(Program, BadCommandLinesExitWithAPointerToTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--port", "70000"}, {"--db", "x", "--redis", "h:1"}, {"--frobnicate"}, {"--port"}}) {
    std::vector<std::string> argv{RANK_SERVER_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child = Child::Start(argv, true);
    std::string output;
    child.WaitForLine(std::regex("Try 'rummy-rank-server --help'\\."), output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // The process has been waited for above, so its number is no longer this child's and may be
    // given to another.
    child.pid = -1;
    // 2 stands for a bad command line; a server that cannot start with a good one exits with 1, as
    // the next test expects.
    EXPECT_EQ(WEXITSTATUS(status), 2) << args[0];
  }
}

TEST(Program, ATakenPortOrFileOrAFileOfAnothersIsOneErrorLine) {
  TempDir dir;
  Program first;
  // Keeps running through the loop, holding both the database file and the port that the cases
  // collide with.
  ASSERT_TRUE(first.Start({"--db", dir.File("rank.sqlite3")}));
  sqlite3* foreign = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("notes.sqlite3").c_str(), &foreign), SQLITE_OK);
  sqlite3_exec(foreign, "CREATE TABLE notes (text)", nullptr, nullptr, nullptr);
  sqlite3_close(foreign);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--db", dir.File("rank.sqlite3")},
        {"--db", dir.File("other.sqlite3"), "--port", std::to_string(first.port), "--listen", "127.0.0.1"},
        {"--db", dir.File("notes.sqlite3")}}) {
    std::vector<std::string> argv{RANK_SERVER_PROGRAM, "--port", "0", "--listen", "127.0.0.1"};
    // The case's arguments come last on purpose: the second repeats --port, and its later value
    // has to win over 0 for the ports to collide.
    argv.insert(argv.end(), args.begin(), args.end());
    Child child = Child::Start(argv, true);
    std::string output;
    EXPECT_TRUE(child.WaitForLine(
        std::regex(R"(\[warning\] rummy-rank-server: .*(in use|cannot listen|holds tables of something else \(notes\)))"), output))
        << output;
    int status = 0;
    waitpid(child.pid, &status, 0);
    child.pid = -1;
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

}  // namespace
