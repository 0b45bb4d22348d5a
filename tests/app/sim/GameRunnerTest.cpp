#include "app/sim/GameRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace rummy::sim {
namespace {

// A game in which every search runs out of time before its first new group: every turn is
// counted as aborted and still legal. Nobody can begin a group, so the round stalls.
TEST(GameRunner, CountsTurnsThatRunOutOfTimeAndPlaysThemLegally) {
  GameHooks hooks;
  auto now = std::make_shared<SearchLimits::TimePoint>();
  hooks.searchClock = [now] { return *now += std::chrono::seconds(3); };
  std::string failures;
  hooks.onFailure = [&](const TurnPlace&, const std::string& problem) { failures += problem + "\n"; };
  SimOptions options;
  options.players = 3;
  options.maxTurns = 60;
  const GameReport report = PlayGame(0, 77, options, hooks);
  EXPECT_EQ(failures, "");
  EXPECT_EQ(report.turns, 60);
  EXPECT_EQ(report.abortedTurns, 60);
  EXPECT_EQ(report.clockGuardTurns, 60);
  EXPECT_TRUE(report.stalled);
  EXPECT_FALSE(report.winner);
}

// The game of this seed reaches, in its first round, a table without groups and hands of one
// card each: the round ends there without a winner, and the game plays all five rounds.
TEST(GameRunner, ARoundAtTheDeadEndEndsAndTheGameGoesOn) {
  GameHooks hooks;
  std::string failures;
  hooks.onFailure = [&](const TurnPlace&, const std::string& problem) { failures += problem + "\n"; };
  SimOptions options;
  options.players = 4;
  const GameReport report = PlayGame(0, 71893, options, hooks);
  EXPECT_EQ(failures, "");
  EXPECT_FALSE(report.stalled);
  EXPECT_EQ(report.rounds, 5);
  EXPECT_GE(report.deadRounds, 1);
  ASSERT_TRUE(report.winner);
}

// Strong seats play legal turns through whole games, as the checks of every chain see them,
// also the seat that breaks a circle of discard-pile draws; the report names them and tells
// their turns from the classic ones.
TEST(GameRunner, StrongSeatsPlayWholeGamesWithinTheRules) {
  for (const auto& seats : {std::vector<int32_t>{0}, std::vector<int32_t>{1, 2}, std::vector<int32_t>{0, 1}}) {
    GameHooks hooks;
    std::string failures;
    hooks.onFailure = [&](const TurnPlace&, const std::string& problem) { failures += problem + "\n"; };
    SimOptions options;
    options.players = seats.size() == 1 ? 2 : 3;
    options.strongSeats = seats;
    const GameReport report = PlayGame(0, 4242 + seats.size(), options, hooks);
    EXPECT_EQ(failures, "");
    EXPECT_EQ(report.strongSeats, seats);
    EXPECT_EQ(report.rounds, 5);
    ASSERT_EQ(report.strongTurns.size(), report.turnMs.size());
    const auto strongTurns = std::count(report.strongTurns.begin(), report.strongTurns.end(), true);
    EXPECT_GT(strongTurns, 0);
    EXPECT_LT(strongTurns, report.turns);
  }
}

}  // namespace
}  // namespace rummy::sim
