// Whole runs of rummy-sim through its entry point, with the output read back.
#include "app/sim/Simulation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace rummy::sim {
namespace {

using nlohmann::json;

struct SimRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the simulator inside the test process with string streams for its output and its errors, so
// no program is started and both texts can be read back.
SimRun Sim(std::vector<std::string_view> args) {
  std::ostringstream out, err;
  const int code = SimMain(args, out, err, false);
  return {code, out.str(), err.str()};
}

// A line that is not valid JSON makes the parser throw, which fails the calling test. So every use
// also checks that nothing but JSON stands in the output.
std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// The names of suite and test are part of the file name, so tests do not share files. It must be
// called while a test runs, because there is no current test info otherwise.
std::string TempFile(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + test->test_suite_name() + "_" + test->name() + "_" + name;
}

TEST(Simulation, PlaysWholeGamesWithoutBrokenInvariants) {
  // The smallest and the largest table that the options allow.
  for (const char* players : {"2", "4"}) {
    const SimRun run = Sim({"--games", "2", "--players", players, "--seed", "42", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = JsonLines(run.out);
    // Two games and the summary; the assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    for (int game = 0; game < 2; ++game) {
      const json& line = lines[static_cast<std::size_t>(game)];
      EXPECT_EQ(line["game"], game);
      // Each game has its own seed, the run's seed plus the game's number: 42 and 43.
      EXPECT_EQ(line["seed"], 42 + game);
      EXPECT_EQ(line["rounds"], 5);
      EXPECT_EQ(line["stalled"], false);
      const auto totals = line["totals"].get<std::vector<int>>();
      ASSERT_EQ(totals.size(), std::stoul(players));
      // max_element returns the first of equal maxima, so with totals of 10, 30, 30 the expected
      // winner is seat 1.
      const auto best = std::max_element(totals.begin(), totals.end()) - totals.begin();
      EXPECT_EQ(line["winner"], best) << "the first player with the highest total";
    }
    const json& summary = lines.back();
    EXPECT_EQ(summary["summary"], true);
    EXPECT_EQ(summary["games"], 2);
    EXPECT_EQ(summary["turns"], lines[0]["turns"].get<int>() + lines[1]["turns"].get<int>());
    EXPECT_EQ(summary["invariant_failures"], 0);
    EXPECT_EQ(summary["aborted_turns"], 0);
    EXPECT_LE(summary["turn_ms"]["median"].get<double>(), summary["turn_ms"]["p99"].get<double>());
  }
}

TEST(Simulation, SameSeedGivesTheSameOutputApartFromMeasuredTimes) {
  const auto withoutTimes = [](const std::string& out) {
    auto lines = JsonLines(out);
    for (const char* times :
         {"turn_ms", "turn_ms_classic", "turn_ms_strong", "turn_cpu_ms_classic", "turn_cpu_ms_strong"}) {
      // Measured times are taken from the summary only, as the game lines must match in full.
      // Erasing a key that is not there does nothing, so the list may name times that a run
      // without strong seats leaves out.
      lines.back().erase(times);
    }
    return lines;
  };
  const SimRun first = Sim({"--games", "2", "--players", "3", "--seed", "9", "--json"});
  const SimRun second = Sim({"--games", "2", "--players", "3", "--seed", "9", "--json"});
  EXPECT_EQ(withoutTimes(first.out), withoutTimes(second.out));
  const SimRun other = Sim({"--games", "2", "--players", "3", "--seed", "10", "--json"});
  EXPECT_NE(JsonLines(first.out)[0], JsonLines(other.out)[0]);
  // Game 1 of the run is game 0 of the run with the next seed.
  auto replayed = JsonLines(other.out)[0];
  // Game 1 of the run from seed 9 and game 0 of the run from seed 10 both play seed 10. Only the
  // game's number differs, so it is set before the lines are compared.
  replayed["game"] = 1;
  EXPECT_EQ(JsonLines(first.out)[1], replayed);
}

TEST(Simulation, RoundWithoutWinnerStopsItsGameAsStalled) {
  // Five turns are too few for this seed to finish a round, so the limit ends the game. That is a
  // regular outcome: the exit code stays 0, the winner is null and no round is counted.
  const SimRun run = Sim({"--seed", "3", "--max-turns", "5", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = JsonLines(run.out);
  EXPECT_EQ(lines[0]["stalled"], true);
  EXPECT_TRUE(lines[0]["winner"].is_null());
  EXPECT_EQ(lines[0]["turns"], 5);
  EXPECT_EQ(lines[0]["rounds"], 0);
  EXPECT_EQ(lines[1]["stalled_games"], 1);
}

// The trace holds every state of every turn; the turns that break a circle of discard-pile
// draws are player 0's, come after 2 x players turns without a stock draw, and draw from the
// stock.
TEST(Simulation, TraceShowsEveryStateAndTheStallBreakingTurns) {
  const std::string path = TempFile("trace.jsonl");
  const SimRun run = Sim({"--seed", "1", "--players", "4", "--json", "--trace", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const int turns = JsonLines(run.out)[0]["turns"];

  std::ifstream trace(path);
  std::vector<json> states;
  for (std::string line; std::getline(trace, line);) states.push_back(json::parse(line));
  ASSERT_FALSE(states.empty());
  // Turns are numbered from 0 through the whole game, not from the start of each round.
  EXPECT_EQ(states.back()["turn"], turns - 1);

  int breaking = 0;
  std::set<int> breakingSeats;
  // Counts the turns in a row, up to the current one, that drew from the discard pile; a stock
  // draw or a new round sets it back to 0.
  int withoutStockDraw = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const json& entry = states[i];
    // Step 0 is the state before the turn's draw, and the entry after it shows the same turn with
    // the card drawn. The other steps are passed over, so the body runs once a turn.
    if (entry["step"] != 0) continue;
    if (i > 0 && entry["round"] != states[i - 1]["round"]) withoutStockDraw = 0;
    // Every turn needs at least the state after its draw, or the next line would read past the
    // end.
    ASSERT_LT(i + 1, states.size());
    const json& drawn = states[i + 1]["state"];
    const int onTurn = entry["state"]["playerOnTurn"];
    const json& pile = entry["state"]["discardedCards"];
    const json& hand = drawn["players"][onTurn]["cards"];
    // A drawn card goes to the end of the hand, and the top of the discard pile is its last card.
    // If the two differ, the card came from the stock. With an empty pile only the stock is left,
    // and the test for it must come first because back() needs an element.
    const bool fromStock = pile.empty() || hand.back() != pile.back();
    if (entry["breaks_stall"] == true) {
      ++breaking;
      breakingSeats.insert(onTurn);
      // With four players the limit is 2 x 4 = 8. After eight draws in a row from the discard
      // pile, the ninth turn must be marked and must take from the stock, which sets the count
      // back to 0.
      EXPECT_EQ(withoutStockDraw, 8) << "the player on turn when the circle has gone round twice";
      EXPECT_TRUE(fromStock);
    } else {
      // The other direction: no turn may start at the limit without being marked.
      EXPECT_LT(withoutStockDraw, 8);
    }
    withoutStockDraw = fromStock ? 0 : withoutStockDraw + 1;
  }
  EXPECT_GT(breaking, 0) << "this seed passes the discard pile around";
  // The set holds each seat once, so a size above 1 means that at least two different seats broke
  // a circle.
  EXPECT_GT(breakingSeats.size(), 1u) << "no seat is singled out to break the circle";
  const json& first = states.front()["state"];
  for (const char* field : {"_sequence", "players", "playerOnTurn", "roundBeginner", "groups", "cardStock",
                            "discardedCards", "dispensedCards", "currentPlayerHasCardTaken",
                            "firstPointsCollected", "minFirstPointsNeeded", "earnedPoints"}) {
    EXPECT_TRUE(first.contains(field)) << field;
  }
  // The state of the random generator stays out of the trace.
  EXPECT_FALSE(first.contains("rnd"));
  EXPECT_EQ(first["cardStock"][0].size(), 3u) << "a card is [id, value, colour]";
}

TEST(Simulation, BadCommandLineExitsWithTwoAndHelpWithZero) {
  const SimRun bad = Sim({"--players", "9"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("bad value for --players"), std::string::npos);
  EXPECT_TRUE(bad.out.empty());
  EXPECT_NE(bad.err.find("Try 'rummy-sim --help'."), std::string::npos);
  EXPECT_EQ(bad.err.find("Usage:"), std::string::npos) << "a wrong command line gets one line, not the usage";
  for (const char* ask : {"--help", "-h"}) {
    const SimRun help = Sim({ask});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: rummy-sim"), std::string::npos) << ask;
  }
  const SimRun version = Sim({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // rfind with position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(version.out.rfind("rummy-sim ", 0), 0u) << version.out;
  EXPECT_EQ(Sim({"--players=9"}).exitCode, 2) << "a value after = is read like the next argument";
  // Nothing creates the folder in this path, so the trace file cannot be opened; that ends with 2,
  // as a wrong command line does.
  const SimRun unwritable = Sim({"--trace", TempFile("missing/dir/trace.jsonl")});
  EXPECT_EQ(unwritable.exitCode, 2);
}

// Four games with one strong seat that moves round the table: the summary counts the games
// won by the strong seat wherever it sat, and each seat's wins, with their 95 % intervals.
TEST(Simulation, TheSummaryGivesTheSharesOfGamesWon) {
  const SimRun run = Sim({"--games", "4", "--players", "2", "--seed", "31", "--strong", "rotate", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 5u);
  int strongWins = 0;
  std::vector<int> seatWins(2);
  for (int game = 0; game < 4; ++game) {
    // With two players the strong seat is 0, 1, 0, 1 over the four games.
    EXPECT_EQ(lines[game]["strong_seats"], json::array({game % 2}));
    // A stalled game has null here, and converting it to a number throws, so the test also needs
    // every game to have a winner.
    const int winner = lines[game]["winner"];
    ++seatWins[winner];
    // The comparison adds 1 when the winner is the strong seat of this very game, so the count
    // follows the seat round the table.
    strongWins += winner == game % 2;
  }
  const json& summary = lines.back();
  EXPECT_EQ(summary["strong_wins"]["games"], 4);
  EXPECT_EQ(summary["strong_wins"]["wins"], strongWins);
  for (int seat = 0; seat < 2; ++seat) {
    const json& share = summary["seat_wins"][seat];
    EXPECT_EQ(share["seat"], seat);
    EXPECT_EQ(share["wins"], seatWins[seat]);
    // Three wins of four games, for example, must give exactly 0.75.
    EXPECT_DOUBLE_EQ(share["share"].get<double>(), seatWins[seat] / 4.0);
    EXPECT_LE(share["ci95"][0].get<double>(), share["share"].get<double>());
    EXPECT_GE(share["ci95"][1].get<double>(), share["share"].get<double>());
  }
  EXPECT_GT(summary["turn_ms_strong"]["max"].get<double>(), 0.0);
  EXPECT_GT(summary["turn_ms_classic"]["max"].get<double>(), 0.0);

  // The same seed and seats give the same games, so the wins counted from the JSON run must appear
  // in the table.
  const SimRun table = Sim({"--games", "4", "--players", "2", "--seed", "31", "--strong", "rotate"});
  EXPECT_NE(table.out.find("strong seats won " + std::to_string(strongWins) + " of 4 games ("), std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("seat 1 won " + std::to_string(seatWins[1]) + " of 4 games ("), std::string::npos);
  EXPECT_NE(table.out.find("turn time of the strong opponent (ms): median "), std::string::npos);
}

TEST(Simulation, ReadableTableWithoutJson) {
  const SimRun run = Sim({"--games", "2", "--players", "2", "--seed", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The table starts with its header, with no text before it.
  EXPECT_EQ(run.out.rfind("game  seed", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("invariant failures 0"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace rummy::sim
