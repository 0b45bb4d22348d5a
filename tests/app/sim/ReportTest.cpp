// rummy-sim --report against a rank server on the loopback: every game played with a deal the
// server handed out, replayed and ranked there, the installation's points the sum of its games.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/sim/Simulation.h"
#include "server/RankServer.h"
#include "server/SqliteStore.h"

namespace rummy::sim {
namespace {

// Holds what one reporting run leaves behind, so that a test can check the exit code and print the
// error text when it fails.
struct ReportRun {
  int exitCode;
  std::string out, err;
};

// The arguments in `more` follow the fixed ones, so a test can add flags such as --json. The views
// in `args` point into `url` and string literals, which all outlive the call of SimMain.
ReportRun Report(const std::string& url, std::vector<std::string_view> more) {
  std::vector<std::string_view> args{"--games", "3", "--players", "2", "--seed", "500", "--report", url};
  args.insert(args.end(), more.begin(), more.end());
  std::ostringstream out, err;
  const int code = SimMain(args, out, err, false);
  return {code, out.str(), err.str()};
}

TEST(SimReport, EveryGameIsAcceptedAndThePointsAreTheirSum) {
  const std::string db = ::testing::TempDir() + "sim-report-" + std::to_string(getpid()) + ".sqlite3";
  rank::ServerOptions options;
  options.listen = {"127.0.0.1"};
  // Port 0 lets the system pick a free port, which is why the URL is built from server.Port() only
  // after Start().
  options.port = 0;
  std::vector<std::unique_ptr<rank::RankStore>> stores;
  stores.push_back(std::make_unique<rank::SqliteStore>(db));
  rank::RankServer server(options, std::move(stores));
  server.Start();
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/rummy";

  const ReportRun json = Report(url, {"--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  std::istringstream lines(json.out);
  std::string line, last;
  int64_t totals = 0;
  while (std::getline(lines, line)) {
    const nlohmann::json parsed = nlohmann::json::parse(line);
    // Only lines with totals count, and of those only seat 0: its points are what the server must
    // have added up for the installation.
    if (parsed.contains("totals")) totals += parsed["totals"][0].get<int64_t>();
    last = line;
  }
  // The loop leaves the last line of output in `last`, and that line carries the result of the
  // reporting.
  const nlohmann::json reported = nlohmann::json::parse(last)["reported"];
  EXPECT_EQ(reported["accepted"], 3);
  EXPECT_EQ(reported["refused"], 0);
  EXPECT_EQ(reported["server_points"], totals);
  EXPECT_EQ(reported["games_points"], totals);

  const ReportRun table = Report(url, {});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  EXPECT_NE(table.out.find(": 3 accepted, 0 refused; its points on the server "), std::string::npos) << table.out;
  // Both runs report three games to the same server, so 3 + 3 are ranked.
  EXPECT_EQ(server.Games().ranked, 6);
  server.Stop();
  // SQLite may keep a write-ahead log and a shared-memory file beside the database, so all three
  // names are removed after the server has stopped.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
}

TEST(SimReport, AServerThatCannotBeReachedEndsTheRunWithTwo) {
  const ReportRun run = Report("http://127.0.0.1:1/rummy", {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("rummy-sim: the rank server does not register the installation: cannot connect"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace rummy::sim
