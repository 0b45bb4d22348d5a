// Games of the simulator recorded and replayed: every kind of game replays to its totals, and
// a record changed in one place is refused where the change stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/GameRunner.h"
#include "app/sim/RecordFiles.h"
#include "app/sim/Simulation.h"
#include "record/GameRecordJson.h"
#include "record/GameReplay.h"

namespace rummy::sim {
namespace {

using record::GameRecord;

struct Played {
  GameReport report;
  GameRecord record;
};

Played Play(int32_t players, std::vector<int32_t> strongSeats, uint64_t seed) {
  Played played;
  GameHooks hooks;
  hooks.onRecord = [&](const GameRecord& record) { played.record = record; };
  SimOptions options;
  options.players = players;
  options.strongSeats = std::move(strongSeats);
  played.report = PlayGame(0, seed, options, hooks);
  return played;
}

struct GameCase {
  const char* name;
  int32_t players;
  std::vector<int32_t> strongSeats;
  uint64_t seed;
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class RecordedGame : public ::testing::TestWithParam<GameCase> {};

// Through its text form too: what is read back replays.
TEST_P(RecordedGame, ReplaysToItsTotals) {
  const GameCase& c = GetParam();
  const Played played = Play(c.players, c.strongSeats, c.seed);
  ASSERT_TRUE(played.report.winner);
  const auto read = record::ReadRecord(record::WriteRecord(played.record));
  ASSERT_TRUE(read.record) << read.error;
  const record::ReplayResult result = record::ReplayRecord(*read.record);
  ASSERT_TRUE(result.ok) << "round " << result.round << ", turn " << result.turn << ": " << result.reason;
  EXPECT_EQ(result.totals, played.report.totals);
  EXPECT_EQ(result.winner, played.report.winner);
  EXPECT_EQ(result.rounds, 5);
}

// Seed 71893 reaches a round's dead end; 80005 holds long rounds whose stock runs empty.
INSTANTIATE_TEST_SUITE_P(
    Simulator, RecordedGame,
    ::testing::Values(GameCase{"TwoClassicPlayers", 2, {}, 80001}, GameCase{"ThreePlayersOneStrong", 3, {1}, 4243},
                      GameCase{"FourPlayersTwoStrong", 4, {0, 2}, 80002}, GameCase{"ARoundAtTheDeadEnd", 4, {}, 71893},
                      GameCase{"LongRounds", 4, {}, 80005}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
  const char* name;
  void (*change)(GameRecord&);
  const char* reason;  // how the reason begins
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangedRecord : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRecord, IsRefusedWhereTheChangeStands) {
  Played played = Play(4, {}, 80000);
  GetParam().change(played.record);
  const record::ReplayResult result = record::ReplayRecord(played.record);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.reason.starts_with(GetParam().reason)) << result.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, ChangedRecord,
    ::testing::Values(
        ChangeCase{"OneMove",
                   [](GameRecord& r) {
                     auto& steps = r.turns[10].steps;
                     steps.back().move.cardId = steps.back().move.cardId == 300 ? 301 : 300;
                   },
                   "the computer plays ["},
        ChangeCase{"ARoundsPointsRaisedByOne", [](GameRecord& r) { ++r.roundEnds[2].points[1]; }, "round 3 scores ["},
        ChangeCase{"ATotalRaisedByOne", [](GameRecord& r) { ++r.end->totals[0]; }, "the game's totals are ["},
        ChangeCase{"AnotherWinner", [](GameRecord& r) { r.end->winner = (r.end->winner + 1) % 4; }, "the game's winner"},
        // The first card of seat 0's hand and of seat 1's change places.
        ChangeCase{"ADealsOrder",
                   [](GameRecord& r) {
                     auto& order = r.deals[1].shuffles[0];
                     std::swap(order[order.size() - 1], order[order.size() - 13]);
                   },
                   "the computer plays ["},
        ChangeCase{"ADealsGenerator", [](GameRecord& r) { r.deals[3].rnd[0] ^= 1; },
                   "the game's generator at the deal of round 4"},
        ChangeCase{"ATurnLeftOut", [](GameRecord& r) { r.turns.erase(r.turns.begin() + 5); }, "seat "}),
    [](const auto& info) { return std::string(info.param.name); });

// rummy-sim --record writes a record a game, and --replay of the folder sums them up in the
// line that autoplay prints; a broken file among them is named and makes the exit code 1.
TEST(RecordFiles, AFolderOfRecordsReplaysToTheSummaryLine) {
  const auto folder = std::filesystem::temp_directory_path() / ("rummy-records-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  SimOptions options;
  options.games = 3;
  options.players = 3;
  options.seed = 500;
  options.json = true;
  options.recordFolder = folder.string();
  std::ostringstream played, errors;
  ASSERT_EQ(RunSimulation(options, played, errors, false), 0) << errors.str();

  std::ostringstream out, err;
  EXPECT_EQ(ReplayRecords(folder.string(), out, err), 0) << err.str();
  EXPECT_TRUE(out.str().starts_with("replay: 3 games, 15 rounds, ")) << out.str();
  EXPECT_TRUE(out.str().ends_with("\n")) << out.str();

  std::ofstream(folder / "game-broken.jsonl") << "{\"rummy_record\":1,\"players\":3}\n{\"deal\":1}\n";
  std::ostringstream out2, err2;
  EXPECT_EQ(ReplayRecords(folder.string(), out2, err2), 1);
  EXPECT_NE(err2.str().find("game-broken.jsonl is no game record: line 2: no member \"rnd\""), std::string::npos)
      << err2.str();
  EXPECT_TRUE(out2.str().starts_with("replay: 3 games, 15 rounds, ")) << out2.str();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rummy::sim
