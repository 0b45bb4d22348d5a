/*
 * Pins down how raw arguments are rewritten into plain words, how an option is looked up among
 * them, and the exact text printed for a usage error and for the version. The output functions
 * write to a stream they are given, so string streams can stand in for the console.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(CommandLine, ReadsNameEqualsValueLikeTheNextArgumentAndDashHAsHelp) {
  struct Case {
    std::vector<std::string_view> in;
    Words out;
  };
  const Case cases[] = {
      {{"--size=900x700", "--headless"}, {"--size", "900x700", "--headless"}},
      {{"--size", "900x700"}, {"--size", "900x700"}},
      {{"--trace=a=b.jsonl"}, {"--trace", "a=b.jsonl"}},  // split at the first "=" only
      {{"--scene="}, {"--scene", ""}},
      {{"-h"}, {"--help"}},
      {{"--", "--size=1", "-h"}, {"--", "--size=1", "-h"}},  // after "--" nothing is an option
      {{"a=b"}, {"a=b"}},
  };
  // The first input word labels a failure, so a case needs at least one word.
  for (const Case& c : cases) EXPECT_EQ(zolb::core::GnuArguments(c.in), c.out) << c.in.front();

  const char* argv[] = {"rummy", "--frames=3"};
  // The count of 2 includes the program name, so only "--frames=3" is split.
  EXPECT_EQ(zolb::core::GnuArguments(2, argv), (Words{"--frames", "3"})) << "the program name is left out";
}

TEST(CommandLine, FindsAnOptionOnlyBeforeTheEndOfOptions) {
  EXPECT_TRUE(zolb::core::HasOption({"--headless", "--version"}, "--version"));
  EXPECT_FALSE(zolb::core::HasOption({"--", "--version"}, "--version"));
  // The whole word has to match; a longer word that starts with the option does not count.
  EXPECT_FALSE(zolb::core::HasOption({"--versions"}, "--version"));
}

TEST(CommandLine, AWrongCommandLineGetsOneLineAndAPointerToTheHelp) {
  std::ostringstream err, out;
  zolb::core::WriteUsageError(err, "rummy", "unknown option --bogus");
  EXPECT_EQ(err.str(), "rummy: unknown option --bogus\nTry 'rummy --help'.\n");
  zolb::core::WriteVersion(out, "rummy-sim");
  EXPECT_EQ(out.str(), "rummy-sim " + std::string(zolb::core::ProjectVersion()) + "\n");
}

}  // namespace
