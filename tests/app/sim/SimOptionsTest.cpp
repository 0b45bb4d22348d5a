/*
 * Checks how the command line of the simulator becomes options or one error text. Each test hands
 * a list of arguments to the parser and reads either the options, after making sure that the error
 * is empty, or the exact message. The strong seats are checked one step further, through the seats
 * they give for a single game. The refused command lines form a table that one parameterised test
 * walks through.
 */
#include "app/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace rummy::sim {
namespace {

ParsedOptions Parse(std::vector<std::string_view> args) { return ParseSimOptions(args); }

TEST(SimOptions, DefaultsWithoutArguments) {
  const ParsedOptions parsed = Parse({});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.games, 1);
  EXPECT_EQ(parsed.options.players, 4);
  // The seed is optional: no seed given is a state of its own, not the same as seed 0.
  EXPECT_FALSE(parsed.options.seed);
  EXPECT_FALSE(parsed.options.json);
  EXPECT_FALSE(parsed.options.traceFile);
  EXPECT_EQ(parsed.options.maxTurns, 1000);
}

TEST(SimOptions, ReadsEveryOption) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit value, so reading it through a signed or
  // narrower type would show here.
  const ParsedOptions parsed = Parse({"--games", "200", "--players", "2", "--seed", "18446744073709551615",
                                      "--json", "--trace", "t.jsonl", "--max-turns", "7", "--help"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.games, 200);
  EXPECT_EQ(parsed.options.players, 2);
  EXPECT_EQ(parsed.options.seed, 18446744073709551615ull);
  EXPECT_TRUE(parsed.options.json);
  EXPECT_EQ(parsed.options.traceFile, "t.jsonl");
  EXPECT_EQ(parsed.options.maxTurns, 7);
  EXPECT_TRUE(parsed.options.help);
}

TEST(SimOptions, StrongSeatsAreNamedOrMoveRoundTheTable) {
  const ParsedOptions named = Parse({"--strong", "3,1", "--players", "4"});
  ASSERT_EQ(named.error, "");
  // The seats keep the order in which they were named. The extra parentheses keep the comma in the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(named.options.strongSeats, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(named.options.StrongSeatsOf(0), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(named.options.StrongSeatsOf(5), (std::vector<int32_t>{3, 1}));
  EXPECT_TRUE(Parse({}).options.StrongSeatsOf(0).empty());

  const ParsedOptions rotating = Parse({"--players", "3", "--strong", "rotate"});
  ASSERT_EQ(rotating.error, "");
  for (int32_t game = 0; game < 7; ++game) {
    // Games 0 to 6 give the seats 0, 1, 2, 0, 1, 2, 0: the seat is the game's number modulo the
    // players.
    EXPECT_EQ(rotating.options.StrongSeatsOf(game), std::vector<int32_t>{game % 3}) << game;
  }
}

struct BadCase {
  std::vector<std::string_view> args;
  const char* error;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreRefusedWithAClearMessage) {
  // The whole message is compared, so a change of wording in the parser needs the same change in
  // the table below.
  EXPECT_EQ(Parse(GetParam().args).error, GetParam().error);
}

// In the last case "3" is a seat that four players would have, and --players comes after it, so
// the seats can be held against the number of players only once all arguments are read. Seat 4
// fails earlier, with the message for a bad value, because no table has that seat.
INSTANTIATE_TEST_SUITE_P(
    SimOptions, BadOptions,
    ::testing::Values(BadCase{{"--players", "5"}, "bad value for --players: '5' (2 to 4)"},
                      BadCase{{"--players", "1"}, "bad value for --players: '1' (2 to 4)"},
                      BadCase{{"--games", "0"}, "bad value for --games: '0' (a number from 1)"},
                      BadCase{{"--games", "3x"}, "bad value for --games: '3x' (a number from 1)"},
                      BadCase{{"--max-turns", "-1"}, "bad value for --max-turns: '-1' (a number from 1)"},
                      BadCase{{"--seed", "-1"}, "bad value for --seed: '-1' (a number from 0)"},
                      BadCase{{"--games"}, "--games needs a value"},
                      BadCase{{"--json", "--fast"}, "unknown option --fast"},
                      BadCase{{"--strong", "1,1"}, "bad value for --strong: '1,1' (seats from 0, comma separated, or rotate)"},
                      BadCase{{"--strong", "1,"}, "bad value for --strong: '1,' (seats from 0, comma separated, or rotate)"},
                      BadCase{{"--strong", "4"}, "bad value for --strong: '4' (seats from 0, comma separated, or rotate)"},
                      BadCase{{"--strong", "rotating"}, "bad value for --strong: 'rotating' (seats from 0, comma separated, or rotate)"},
                      BadCase{{"--strong", "3", "--players", "3"}, "--strong names seat 3, but the seats of 3 players are 0 to 2"}));

}  // namespace
}  // namespace rummy::sim
