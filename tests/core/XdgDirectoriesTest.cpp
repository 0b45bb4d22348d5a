/*
 * Sets the two environment variables for each case and checks which base directory results.
 * Without a usable variable or a home the answer is ".", with no subfolder added.
 */
#include "core/XdgDirectories.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

struct Case {
  const char* name;
  // No value means that the variable is unset, which is a different case from an empty string.
  std::optional<std::string> xdg, home;
  std::string expected;
};

TEST(XdgBaseDirectory, TakesOnlyAnAbsoluteVariableAndFallsBackToTheHome) {
  const Case cases[] = {
      {"absolute", "/data/user", "/home/ann", "/data/user"},
      {"relative", "data/user", "/home/ann", "/home/ann/.local/share"},
      {"dot-relative", "./data", "/home/ann", "/home/ann/.local/share"},
      {"empty", "", "/home/ann", "/home/ann/.local/share"},
      {"unset", std::nullopt, "/home/ann", "/home/ann/.local/share"},
      {"no home", "relative", std::nullopt, "."},
  };
  for (const Case& c : cases) {
    // The last argument 1 lets setenv replace what the case before has set.
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home->c_str(), 1) : unsetenv("HOME");
    EXPECT_EQ(zolb::core::XdgBaseDirectory("XDG_DATA_HOME", ".local/share"), c.expected) << c.name;
  }
}

}  // namespace
