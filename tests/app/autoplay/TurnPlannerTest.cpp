// The local player's plan from the computer's search: the draw, and the rest of the turn
// searched from the state after the draw, whatever card the draw has brought.
#include "app/autoplay/TurnPlanner.h"

#include <gtest/gtest.h>

#include "ai/AIPlayer.h"
#include "core/Random.h"
#include "tests/ai/TestTable.h"

namespace rummy::autoplay {
namespace {

using core::GameState;
using core::Move;
using rummy::testing::TestTable;
using Kind = Move::Kind;

int32_t IdOf(const GameState& state, const std::string& notation) {
  for (const core::Card& card : state.CurrentPlayer().cards)
    if (core::testing::Notation({card}) == notation) return card.id;
  return -1;
}

TEST(TurnPlanner, LaysWhatFitsThenDiscards) {
  TestTable table;
  table.Hand("R8 R9 Y1").Group("R5 R6 R7").DiscardPile("B3");
  table.state.currentPlayerHasCardTaken = true;
  const GameState& s = table.state;
  const int32_t group = s.groups[0].id;
  EXPECT_EQ(PlanAfterDraw(s), (std::vector<Move>{{Kind::LayAtEnd, IdOf(s, "R8"), group},
                                                {Kind::LayAtEnd, IdOf(s, "R9"), group},
                                                {Kind::Discard, IdOf(s, "Y1")}}));
}

TEST(TurnPlanner, EndsWithoutADiscardWhenThePlayerGoesOut) {
  TestTable table;
  table.Hand("R4 R8").Group("R5 R6 R7");
  table.state.currentPlayerHasCardTaken = true;
  const GameState& s = table.state;
  const std::vector<Move> plan = PlanAfterDraw(s);
  ASSERT_EQ(plan.size(), 2u);
  for (const Move& move : plan) EXPECT_NE(move.kind, Kind::Discard);
}

TEST(TurnPlanner, DrawsWhatTheSearchChoosesUnlessAStallMustBeBroken) {
  TestTable table;
  // The red eight on the discard pile extends the run; the stock holds a card of no use.
  table.Hand("Y1 Y3 B9").Group("R5 R6 R7").DiscardPile("B3 R8").Stock("G11");
  const GameState before = table.state;
  EXPECT_EQ(ChooseDraw(table.state, false), Move::TakeDiscard());
  EXPECT_EQ(ChooseDraw(table.state, true), Move::TakeStock());
  EXPECT_EQ(table.state.rnd, before.rnd) << "the search must not move the table's generator";
}

// From states of seeded games right after a stock draw: the plan is a sequence of allowed
// moves that ends the turn, by a discard or by going out.
TEST(TurnPlanner, PlansFinishTheTurnFromAnyDrawnCard) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    zolb::core::SeedSource::Fix(seed);
    GameState game = GameState::NewGameState(3);
    for (int turn = 0; turn < 40 && game.RoundWinnerPlayerIndex() < 0; ++turn) {
      GameState drawn = game;
      drawn.TakeCardFromStock(1.0f);  // the card help always changes the card if it can
      const GameState shown = drawn;
      const std::vector<Move> plan = PlanAfterDraw(drawn);
      EXPECT_EQ(drawn.rnd, shown.rnd);
      for (const Move& move : plan) {
        ASSERT_EQ(move.CanApply(drawn), core::Refusal::None) << "seed " << seed << ", turn " << turn << ": " << move;
        ASSERT_FALSE(move.IsDraw());
        move.Apply(drawn);
      }
      EXPECT_TRUE(drawn.playerOnTurn != shown.playerOnTurn || drawn.RoundWinnerPlayerIndex() == shown.playerOnTurn)
          << "seed " << seed << ", turn " << turn;
      game = AIPlayer::ComputeMoves(game).states.back();
    }
  }
  zolb::core::SeedSource::UseClock();
}

}  // namespace
}  // namespace rummy::autoplay
