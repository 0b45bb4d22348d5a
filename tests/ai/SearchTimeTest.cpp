// The time budget of a turn, with a clock that the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestTable.h"
#include "ai/AIPlayer.h"
#include "core/Log.h"

namespace rummy {
namespace {

using core::GameState;
using testing::TestTable;
using zolb::core::Log;

constexpr const char* kAbortLine = "Aborting AI round because of too long time";

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    _previous = Log::SetSink([this](zolb::core::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { Log::SetSink(_previous); }
  int Count(std::string_view line) const {
    int count = 0;
    for (const auto& l : lines) count += l == line ? 1 : 0;
    return count;
  }
  std::vector<std::string> lines;

 private:
  Log::Sink _previous;
};

// A clock on which every reading is `step` later than the one before.
TimeBudget::Clock SteppingClock(std::chrono::milliseconds step) {
  auto now = std::make_shared<TimeBudget::TimePoint>();
  return [now, step] { return *now += step; };
}

struct TimeCase {
  const char* name;
  std::chrono::milliseconds step;
  int aborts;
  const char* groupAfter;  // the first group of the last state, empty for none
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class TimeBudgetOfATurn : public ::testing::TestWithParam<TimeCase> {};

// An over-long turn drops its new groups but still extends the groups on the table and
// ends with a legal discard.
TEST_P(TimeBudgetOfATurn, EndsWithALegalDiscard) {
  const TimeCase& c = GetParam();
  TestTable table;
  table.Group("B5 B6 B7").Hand("B8 R4 R5 R6 G11").DiscardPile("Y9").Stock("Y12");
  LogCapture log;
  const auto chain = AIPlayer::ComputeMoves(table.state, SteppingClock(c.step));
  const GameState& last = chain.back();
  const GameState& beforeDiscard = chain[chain.size() - 2];

  EXPECT_EQ(log.Count(kAbortLine), c.aborts);
  EXPECT_EQ(last.playerOnTurn, 0);
  EXPECT_TRUE(beforeDiscard.CanCompleteRound());
  const auto& hand = beforeDiscard.CurrentPlayer().cards;
  EXPECT_NE(std::find(hand.begin(), hand.end(), last.discardedCards.back()), hand.end());
  EXPECT_EQ(testing::Text(last.groups.at(0).cards), c.groupAfter);
  EXPECT_EQ(last.groups.size(), c.aborts == 0 ? 2u : 1u) << "R4 R5 R6 only within the budget";
}

INSTANTIATE_TEST_SUITE_P(
    AIPlayer, TimeBudgetOfATurn,
    ::testing::Values(TimeCase{"WithinTheBudget", std::chrono::milliseconds(1), 0, "B5 B6 B7 B8"},
                      TimeCase{"OverTheBudget", std::chrono::milliseconds(3000), 1, "B5 B6 B7 B8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AIPlayer, LogsTheSolutionWithItsNumberOfStates) {
  TestTable table;
  table.Hand("R4 R5 R6 G11").DiscardPile("Y9").Stock("Y12");
  LogCapture log;
  const auto chain = AIPlayer::ComputeMoves(table.state, SteppingClock(std::chrono::milliseconds(7)));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("Solution found in ")) << log.lines[0];
  EXPECT_TRUE(log.lines[0].ends_with(" with " + std::to_string(chain.size()) + " moves")) << log.lines[0];
}

// The whole time of the turn in milliseconds, also past a second (the millisecond part of the
// time alone would read 500 here).
TEST(AIPlayer, LogsTheWholeTimeOfALongTurn) {
  TestTable table;
  table.Hand("R4 R5 R6 G11").DiscardPile("Y9").Stock("Y12");
  LogCapture log;
  bool first = true;
  const auto clock = [&first] {
    const TimeBudget::TimePoint start{};
    if (std::exchange(first, false)) return start;
    return start + std::chrono::milliseconds(2500);  // the search itself takes no time
  };
  const auto chain = AIPlayer::ComputeMoves(table.state, clock);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Solution found in 2500 with " + std::to_string(chain.size()) + " moves");
}

}  // namespace
}  // namespace rummy
