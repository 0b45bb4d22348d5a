/*
 * Checks how the autoplay options are taken out of a command line: which values come out, which
 * words are left over, and which message a bad line gives. A test writes the line as words, Take
 * passes them to TakeAutoplayOptions as argument pointers, and the result carries the options, the
 * remaining words and an error that is empty on success. Take reuses one static store, so a
 * result's remaining words have to be read before the next call.
 */
#include "app/autoplay/AutoplayOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rummy::autoplay {
namespace {

// The words are kept in a static vector because the argument list holds only pointers into them,
// and the returned rest may still point there after this function has ended.
AutoplayArguments Take(std::vector<std::string> words) {
  static std::vector<std::string> kept;
  kept = std::move(words);
  std::vector<char*> args;
  for (std::string& word : kept) args.push_back(word.data());
  return TakeAutoplayOptions(args);
}

std::vector<std::string> Rest(const AutoplayArguments& taken) { return {taken.rest.begin(), taken.rest.end()}; }

TEST(AutoplayOptions, TakesItsOwnAndLeavesTheRestInOrder) {
  const AutoplayArguments taken =
      Take({"rummy", "--headless", "--autoplay", "--games", "20", "--seed", "18446744073709551615", "--unpaced",
            "--trace", "t.jsonl", "--speed", "fast", "--preferences", "p.sqlite3", "--players", "2", "--opponents",
            "strong", "--record", "records"});
  ASSERT_EQ(taken.error, "");
  EXPECT_TRUE(taken.options.enabled);
  EXPECT_EQ(taken.options.games, 20);
  // The largest unsigned 64-bit number, 2^64 - 1, which a parse through a signed 64-bit type could
  // not hold.
  EXPECT_EQ(taken.options.seed, 18446744073709551615ull);
  EXPECT_EQ(taken.options.traceFile, "t.jsonl");
  EXPECT_EQ(taken.options.speed, GameConfigDialogController::Speed::Fast);
  EXPECT_EQ(taken.options.preferencesFile, "p.sqlite3");
  EXPECT_EQ(taken.options.players, 2);
  EXPECT_EQ(taken.options.opponents, GameConfigDialogController::Opponents::Strong);
  EXPECT_EQ(taken.options.recordFolder, "records");
  // Each option leaves together with its value, while --unpaced stays although it stands between
  // two of them.
  EXPECT_EQ(Rest(taken), (std::vector<std::string>{"rummy", "--headless", "--unpaced"}));
}

TEST(AutoplayOptions, DefaultsToOneGameWithASeedFromTheClock) {
  const AutoplayArguments taken = Take({"rummy", "--autoplay"});
  ASSERT_EQ(taken.error, "");
  EXPECT_EQ(taken.options.games, 1);
  EXPECT_FALSE(taken.options.seed);
  EXPECT_FALSE(taken.options.traceFile);
  EXPECT_FALSE(taken.options.speed);
  EXPECT_FALSE(taken.options.preferencesFile);
  EXPECT_FALSE(taken.options.players) << "the store's setting";
  EXPECT_FALSE(Take({"rummy", "--headless"}).options.enabled);
}

struct BadCase {
  std::vector<std::string> args;
  const char* error;
};

class BadAutoplayOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadAutoplayOptions, AreRefusedWithAClearMessage) { EXPECT_EQ(Take(GetParam().args).error, GetParam().error); }

// A number has to use up its whole word, so 2x fails although it begins with a digit. The last
// line is refused for lacking --autoplay, not for its value.
INSTANTIATE_TEST_SUITE_P(
    AutoplayOptions, BadAutoplayOptions,
    ::testing::Values(BadCase{{"rummy", "--autoplay", "--games", "0"}, "bad value for --games: '0'"},
                      BadCase{{"rummy", "--autoplay", "--games", "2x"}, "bad value for --games: '2x'"},
                      BadCase{{"rummy", "--autoplay", "--seed", "-1"}, "bad value for --seed: '-1'"},
                      BadCase{{"rummy", "--autoplay", "--trace", ""}, "bad value for --trace: ''"},
                      BadCase{{"rummy", "--autoplay", "--games"}, "--games needs a value"},
                      BadCase{{"rummy", "--autoplay", "--speed", "quick"}, "bad value for --speed: 'quick'"},
                      BadCase{{"rummy", "--autoplay", "--players", "1"}, "bad value for --players: '1'"},
                      BadCase{{"rummy", "--autoplay", "--players", "5"}, "bad value for --players: '5'"},
                      BadCase{{"rummy", "--autoplay", "--opponents", "best"}, "bad value for --opponents: 'best'"},
                      BadCase{{"rummy", "--games", "3"},
                              "--games, --seed, --trace, --speed, --preferences, --players, --opponents and --record "
                              "belong to --autoplay"}));

}  // namespace
}  // namespace rummy::autoplay
