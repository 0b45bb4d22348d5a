// The bounds of a turn's search: its work, and the clock guard behind it, with a clock that
// the test moves.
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
constexpr const char* kWorkAbortLine = "Aborting AI round because of too much work";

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
SearchLimits::Clock SteppingClock(std::chrono::milliseconds step) {
  auto now = std::make_shared<SearchLimits::TimePoint>();
  return [now, step] { return *now += step; };
}

struct BoundCase {
  const char* name;
  std::chrono::milliseconds step;
  int64_t maxCopies;
  const char* abortLine;  // empty: the turn is not aborted
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class BoundsOfATurn : public ::testing::TestWithParam<BoundCase> {};

// A turn stopped by either bound drops its new groups but still extends the groups on the
// table and ends with a legal discard; it says which bound stopped it, once.
TEST_P(BoundsOfATurn, EndsWithALegalDiscard) {
  const BoundCase& c = GetParam();
  TestTable table;
  table.Group("B5 B6 B7").Hand("B8 R4 R5 R6 G11").DiscardPile("Y9").Stock("Y12");
  LogCapture log;
  SearchWork work;
  const auto chain = AIPlayer::ComputeMoves(table.state, {.maxCopies = c.maxCopies, .clock = SteppingClock(c.step)}, &work).states;
  const GameState& last = chain.back();
  const GameState& beforeDiscard = chain[chain.size() - 2];
  const bool aborted = *c.abortLine != 0;

  EXPECT_EQ(log.Count(kAbortLine), c.abortLine == std::string(kAbortLine) ? 1 : 0);
  EXPECT_EQ(log.Count(kWorkAbortLine), c.abortLine == std::string(kWorkAbortLine) ? 1 : 0);
  EXPECT_EQ(work.clockGuardFired, c.abortLine == std::string(kAbortLine));
  EXPECT_EQ(work.workBoundReached, c.abortLine == std::string(kWorkAbortLine));
  EXPECT_GT(work.copies, 0);
  EXPECT_EQ(last.playerOnTurn, 0);
  EXPECT_TRUE(beforeDiscard.CanCompleteRound());
  const auto& hand = beforeDiscard.CurrentPlayer().cards;
  EXPECT_NE(std::find(hand.begin(), hand.end(), last.discardedCards.back()), hand.end());
  EXPECT_EQ(testing::Text(last.groups.at(0).cards), "B5 B6 B7 B8");
  EXPECT_EQ(last.groups.size(), aborted ? 1u : 2u) << "R4 R5 R6 only within the bounds";
}

INSTANTIATE_TEST_SUITE_P(
    AIPlayer, BoundsOfATurn,
    ::testing::Values(BoundCase{"WithinTheBounds", std::chrono::milliseconds(1), SearchLimits::MAX_AI_ROUND_COPIES, ""},
                      BoundCase{"PastTheClockGuard", std::chrono::milliseconds(3000), SearchLimits::MAX_AI_ROUND_COPIES,
                                kAbortLine},
                      BoundCase{"PastTheWork", std::chrono::milliseconds(1), 1, kWorkAbortLine},
                      // A slow clock alone changes nothing while the guard holds.
                      BoundCase{"OnASlowClock", std::chrono::milliseconds(50), SearchLimits::MAX_AI_ROUND_COPIES, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The work bound counts the search's copies, not its time: a turn's copies are the same on any
// clock, and a bound just at them changes nothing, one below them stops the search.
TEST(AIPlayer, TheWorkBoundIsExactInCopies) {
  const auto play = [](int64_t maxCopies, std::chrono::milliseconds step) {
    TestTable table;
    table.Group("B5 B6 B7").Hand("B8 R4 R5 R6 G11").DiscardPile("Y9").Stock("Y12");
    SearchWork work;
    const auto chain = AIPlayer::ComputeMoves(table.state, {.maxCopies = maxCopies, .clock = SteppingClock(step)}, &work).states;
    return std::make_pair(work, chain.back().groups.size());
  };
  const auto [unbounded, groups] = play(SearchLimits::MAX_AI_ROUND_COPIES, std::chrono::milliseconds(0));
  EXPECT_EQ(play(SearchLimits::MAX_AI_ROUND_COPIES, std::chrono::milliseconds(20)).first.copies, unbounded.copies);
  const auto [atTheBound, groupsAtTheBound] = play(unbounded.copies, std::chrono::milliseconds(0));
  EXPECT_FALSE(atTheBound.workBoundReached);
  EXPECT_EQ(groupsAtTheBound, groups);
  EXPECT_TRUE(play(unbounded.copies / 2, std::chrono::milliseconds(0)).first.workBoundReached);
}

TEST(AIPlayer, LogsTheSolutionWithItsNumberOfStates) {
  TestTable table;
  table.Hand("R4 R5 R6 G11").DiscardPile("Y9").Stock("Y12");
  LogCapture log;
  const auto chain = AIPlayer::ComputeMoves(table.state, {.clock = SteppingClock(std::chrono::milliseconds(7))}).states;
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
    const SearchLimits::TimePoint start{};
    if (std::exchange(first, false)) return start;
    return start + std::chrono::milliseconds(2500);  // the search itself takes no time
  };
  // A guard past the test's time: only the log line is looked at here.
  const auto chain = AIPlayer::ComputeMoves(table.state, {.clock = clock, .clockGuard = std::chrono::seconds(10)}).states;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Solution found in 2500 with " + std::to_string(chain.size()) + " moves");
}

}  // namespace
}  // namespace rummy
