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
  EXPECT_FALSE(parsed.options.seed);
  EXPECT_FALSE(parsed.options.json);
  EXPECT_FALSE(parsed.options.traceFile);
  EXPECT_EQ(parsed.options.maxTurns, 1000);
}

TEST(SimOptions, ReadsEveryOption) {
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

struct BadCase {
  std::vector<std::string_view> args;
  const char* error;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreRefusedWithAClearMessage) {
  EXPECT_EQ(Parse(GetParam().args).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    SimOptions, BadOptions,
    ::testing::Values(BadCase{{"--players", "5"}, "bad value for --players: '5' (2 to 4)"},
                      BadCase{{"--players", "1"}, "bad value for --players: '1' (2 to 4)"},
                      BadCase{{"--games", "0"}, "bad value for --games: '0' (a number from 1)"},
                      BadCase{{"--games", "3x"}, "bad value for --games: '3x' (a number from 1)"},
                      BadCase{{"--max-turns", "-1"}, "bad value for --max-turns: '-1' (a number from 1)"},
                      BadCase{{"--seed", "-1"}, "bad value for --seed: '-1' (a number from 0)"},
                      BadCase{{"--games"}, "--games needs a value"},
                      BadCase{{"--json", "--fast"}, "unknown option --fast"}));

}  // namespace
}  // namespace rummy::sim
