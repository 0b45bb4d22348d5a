/*
 * Covers the string helpers, mostly at their edges: absent, blank and empty texts, counts outside
 * the text, and replacements that contain the marker they replace.
 */
#include "core/StringExtensions.h"

#include <gtest/gtest.h>

namespace zolb::core {
namespace {

TEST(StringExtensions, IsNullOrEmpty) {
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::nullopt));
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::string()));
  // White space alone counts as empty; a single letter among it is enough to make the text
  // non-empty.
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::string(" \t \n")));
  EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::string("  a ")));
  EXPECT_EQ(StringExtensions::NullToEmpty(std::nullopt), "");
  EXPECT_EQ(StringExtensions::NullToEmpty(std::string("x")), "x");
}

TEST(StringExtensions, Obfuscate) {
  struct Case {
    std::string text;
    int32_t first, last;
    std::string expected;
  };
  // The first and last characters stay and each one between becomes a star: 8 - 2 - 3 = 3 stars. A
  // negative count acts as 0. When the two counts cover the whole length, as 5 + 5 does for 8, the
  // text stays as it is.
  const Case cases[] = {
      {"abcdefgh", 2, 3, "ab***fgh"}, {"abcdefgh", 0, 0, "********"},
      {"abcdefgh", 0, 4, "****efgh"}, {"abcdefgh", -3, 2, "******gh"},
      {"abcdefgh", 20, 20, "abcdefgh"}, {"abcdefgh", 5, 5, "abcdefgh"},
      {"", 0, 4, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringExtensions::Obfuscate(c.text, c.first, c.last), c.expected)
        << c.text << " " << c.first << " " << c.last;
  }
}

TEST(StringExtensions, ReplaceAllReplacesEveryOccurrenceOnce) {
  EXPECT_EQ(StringExtensions::ReplaceAll("Get ${0} jokers, ${0}!", "${0}", "3"), "Get 3 jokers, 3!");
  // A replacement holding the marker is not replaced again.
  EXPECT_EQ(StringExtensions::ReplaceAll("${0}${0}", "${0}", "<${0}>"), "<${0}><${0}>");
  // An empty marker would match at every position, so the text comes back unchanged.
  EXPECT_EQ(StringExtensions::ReplaceAll("abc", "", "x"), "abc");
}

TEST(StringExtensions, RandomStringUsesLettersOnly) {
  const std::string text = StringExtensions::RandomString(200);
  ASSERT_EQ(text.size(), 200u);
  for (char c : text) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << c;
  EXPECT_EQ(StringExtensions::RandomString(0), "");
}

}  // namespace
}  // namespace zolb::core
