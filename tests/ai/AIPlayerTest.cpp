// The decisions of the computer's turn, each shown on a small table.
#include "ai/AIPlayer.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "TestTable.h"
#include "core/Random.h"

namespace rummy {
namespace {

using core::Card;
using core::GameState;
using testing::TestTable;
using testing::Text;

// Plays one whole turn. The chain begins with the given state, its second state is the one after
// the draw, and its last is the table as the turn leaves it.
std::vector<GameState> Play(TestTable& table) { return AIPlayer::ComputeMoves(table.state).states; }

// Compares states by their saved bytes, which covers whatever Serialize writes without naming the
// fields.
std::string SavedForm(const GameState& state) {
  std::ostringstream bytes;
  state.Serialize(bytes);
  return bytes.str();
}

// The card the turn drew: the draw appends it to the hand of the player on turn.
Card DrawnCard(const std::vector<GameState>& chain) { return chain.at(1).CurrentPlayer().cards.back(); }

// Cards are written as a colour letter and a value, with J for a joker. The top of a pile is its
// last card.
struct DrawCase {
  const char* name;
  const char* hand;
  const char* discardTop;
  const char* stockTop;
  bool takesDiscardPile;
};

// GoogleTest finds this overload by the type of its argument and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawChoice : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawChoice, DiscardPileOnlyWhenStrictlyBetter) {
  const DrawCase& c = GetParam();
  TestTable table;
  table.Hand(c.hand).DiscardPile(c.discardTop).Stock(c.stockTop);
  // Both tops are noted before the turn moves any card, and compared by id, which tells apart
  // cards that look alike.
  const Card discardTop = table.state.discardedCards.back();
  const Card stockTop = table.state.cardStock.back();
  const auto chain = Play(table);
  EXPECT_EQ(DrawnCard(chain).id, c.takesDiscardPile ? discardTop.id : stockTop.id);
}

// Y12 and B12 help this hand equally little, and the tie goes to the stock. R8 completes R6 R7 R8,
// so the pile that offers it wins in the other two cases. The case names become test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AIPlayer, DrawChoice,
    ::testing::Values(
        DrawCase{"EqualScoresTakeTheStock", "G1 B3 R6 Y9 G11", "Y12", "B12", false},
        DrawCase{"DiscardPileCompletesARun", "G1 B3 R6 R7 Y9", "R8", "B11", true},
        DrawCase{"StockCompletesARun", "G1 B3 R6 R7 Y9", "B11", "R8", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct GoOutCase {
  const char* name;
  const char* group;  // empty: no group on the table
  const char* hand;
  const char* discardTop;
};

void PrintTo(const GoOutCase& c, std::ostream* os) { *os << c.name; }

class GoingOut : public ::testing::TestWithParam<GoOutCase> {};

TEST_P(GoingOut, EndsWithoutADiscard) {
  const GoOutCase& c = GetParam();
  TestTable table;
  if (*c.group) table.Group(c.group);
  table.Hand(c.hand).DiscardPile(c.discardTop).Stock("B1");
  const auto chain = Play(table);
  const GameState& last = chain.back();
  EXPECT_EQ(last.RoundWinnerPlayerIndex(), 1);
  EXPECT_EQ(last.playerOnTurn, 1) << "the turn must not pass";
  // The pile held only the card that the turn drew, so an empty pile shows both that this card was
  // taken and that none was put back.
  EXPECT_TRUE(last.discardedCards.empty()) << "nothing may be discarded";
  EXPECT_TRUE(last.currentPlayerHasCardTaken);
}

// Each hand needs exactly the card on the discard pile: R7 makes R5 R6 R7, R10 lets R9 and R10
// follow R8, and B4 makes a set with G4 and the joker.
INSTANTIATE_TEST_SUITE_P(
    AIPlayer, GoingOut,
    ::testing::Values(GoOutCase{"ByBeginningAGroupOfThree", "", "R5 R6", "R7"},
                      GoOutCase{"ByExtendingAGroup", "R5 R6 R7 R8", "R9", "R10"},
                      GoOutCase{"ThroughASetWithAJoker", "", "G4 J", "B4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AIPlayer, WithTwoNonJokersLeftDiscardsTheFirstCardEvenAJoker) {
  TestTable table;
  // Either draw leaves the joker and two other cards that form no meld. With so few non-jokers the
  // first card of the hand goes, here the joker.
  table.Hand("J R1").DiscardPile("Y9").Stock("G5");
  const auto chain = Play(table);
  const GameState& last = chain.back();
  ASSERT_EQ(last.playerOnTurn, 0);
  EXPECT_TRUE(last.discardedCards.back().IsJoker()) << Text(last.discardedCards);
  EXPECT_TRUE(last.groups.empty());
}

TEST(AIPlayer, WithThreeNonJokersDiscardsOneOfThemAtRandom) {
  std::set<int32_t> discarded;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    zolb::core::SeedSource::Fix(seed);
    TestTable table;
    // After the draw the hand holds the joker and four other cards, so at least three different
    // discards in 20 seeds show a real choice.
    table.Hand("J R1 G5 B9").DiscardPile("Y11").Stock("R12");
    const auto chain = Play(table);
    const Card discard = chain.back().discardedCards.back();
    EXPECT_FALSE(discard.IsJoker()) << "seed " << seed;
    discarded.insert(discard.id);
  }
  EXPECT_GE(discarded.size(), 3u) << "the choice should spread over the hand";
}

TEST(AIPlayer, SwapsAJokerBeforeBeginningGroupsKeepingItsPointsButNotItsEvent) {
  TestTable table;
  // R6 can take the joker's place in R5 J R7, and G1 G2 G3 is ready as a new group, so the chain
  // shows which comes first.
  table.Group("R5 J R7").Hand("R6 G1 G2 G3 B9").DiscardPile("Y12").Stock("B11");
  const auto chain = Play(table);
  ASSERT_GE(chain.size(), 4u);
  // State 0 is the given one, 1 follows the draw and 2 follows the swap.
  const GameState& swapped = chain[2];
  EXPECT_EQ(Text(swapped.groups[0].cards), "R5 R6 R7");
  EXPECT_TRUE(swapped.CurrentPlayer().cards[0].IsJoker()) << "the joker takes the card's place";
  EXPECT_TRUE(swapped.earnedPoints.empty());
  EXPECT_EQ(swapped.CurrentPlayer().points, 20);
  EXPECT_EQ(chain[3].groups.size(), 2u) << "the new group follows the swap";
  // At least 20, because the moves after the swap may earn more.
  EXPECT_GE(chain.back().players[1].points, 20);
}

TEST(AIPlayer, LeavesNoGroupOfOneOrTwoCards) {
  TestTable table;
  table.Hand("R5 R6 G1 B9 Y11").DiscardPile("Y3").Stock("B12");
  const auto chain = Play(table);
  // Looks at the whole chain and not just its end, so a pair laid down and taken back would be
  // noticed too.
  for (const GameState& state : chain) {
    EXPECT_TRUE(state.groups.empty()) << "a pair would cost more than it brings";
  }
}

TEST(AIPlayer, BeginsNoGroupWhenNineLieOnTheTable) {
  TestTable table;
  for (const char* group : {"B1 B2 B3", "B5 B6 B7", "B9 B10 B11", "G1 G2 G3", "G5 G6 G7", "G9 G10 G11",
                            "Y1 Y2 Y3", "Y5 Y6 Y7", "Y9 Y10 Y11"}) {
    table.Group(group);
  }
  // R1 R2 R3 would be a tenth group and must stay in the hand, while B4 still fits the first
  // group.
  table.Hand("R1 R2 R3 G12 B4").DiscardPile("Y12").Stock("R12");
  const auto chain = Play(table);
  EXPECT_EQ(chain.back().groups.size(), 9u);
  EXPECT_EQ(Text(chain.back().groups[0].cards), "B1 B2 B3 B4") << "extending groups is still allowed";
}

TEST(AIPlayer, StockLineTurnDrawsFromTheStockEvenWhenTheDiscardPileIsBetter) {
  TestTable table;
  // The same cards as in DiscardPileCompletesARun, where a normal turn takes the R8.
  table.Hand("G1 B3 R6 R7 Y9").DiscardPile("R8").Stock("B11");
  const Card stockTop = table.state.cardStock.back();
  const auto chain = AIPlayer::ComputeStockLineMoves(table.state).states;
  EXPECT_EQ(DrawnCard(chain).id, stockTop.id);
  EXPECT_EQ(chain.back().playerOnTurn, 0) << "the turn ends with a discard";
  // R8 was left lying and the turn's own discard came on top of it.
  EXPECT_EQ(chain.back().discardedCards.size(), 2u);
}

TEST(AIPlayer, ClearsFullGroupsOfEveryPlayerAtTheEndOfItsTurn) {
  TestTable table;
  // The first group is full already; Y7 fills the second during the turn.
  table.Group("R5 G5 B5 Y5").Group("R7 G7 B7").Hand("Y7 G1 B9 R11").DiscardPile("G12").Stock("B2");
  const auto chain = Play(table);
  const GameState& last = chain.back();
  ASSERT_EQ(last.playerOnTurn, 0);
  EXPECT_TRUE(last.groups.empty());
  EXPECT_EQ(Text(last.dispensedCards), "R7 G7 B7 Y7 R5 G5 B5 Y5") << "the later group first";
  EXPECT_EQ(chain[chain.size() - 2].groups.size(), 2u) << "cleared only with the discard";
}

TEST(AIPlayer, ChainStartsWithTheGivenStateWhichOnlyItsGeneratorChanges) {
  zolb::core::SeedSource::Fix(3);
  GameState state = GameState::NewGameState(4);
  state.playerOnTurn = 1;
  GameState before = state;
  const auto chain = AIPlayer::ComputeMoves(state).states;
  EXPECT_NE(before.rnd, state.rnd) << "every copy draws its seed from the caller's generator";
  // The generators are known to differ, so they are made equal here; the saved forms must then
  // agree in all the rest.
  before.rnd = state.rnd;
  EXPECT_EQ(SavedForm(before), SavedForm(state));
  EXPECT_EQ(SavedForm(chain.front()), SavedForm(state));
}

// Turns of seeded four-player games: every turn leaves a table on which the next player may
// play, the computer's state never breaks the card count, and the chain passes the turn.
TEST(AIPlayer, SeededGamesLeaveOnlyCompleteGroups) {
  zolb::core::SeedSource::Fix(11);
  GameState state = GameState::NewGameState(4);
  for (int turn = 0; turn < 300; ++turn) {
    const int32_t player = state.playerOnTurn;
    auto chain = AIPlayer::ComputeMoves(state).states;
    // Moved and not copied: a copy would draw a seed from the generator of the state it is made
    // from. This is why the chain is not const.
    GameState last = std::move(chain.back());
    SCOPED_TRACE("turn " + std::to_string(turn));
    // ASSERT and not EXPECT, since the next turn is played on this state and would only repeat the
    // failure.
    ASSERT_TRUE(last.AreAllGroupsComplete());
    ASSERT_NO_THROW(last.CheckCardConsistence());
    // A won round is closed before play goes on. Otherwise the turn passes to the next seat, and
    // from player 3 back to player 0.
    if (last.RoundWinnerPlayerIndex() >= 0) {
      last.FinalizeGameRound();
    } else {
      ASSERT_EQ(last.playerOnTurn, (player + 1) % 4);
      for (const auto& group : last.groups) ASSERT_FALSE(group.IsGroupFull());
    }
    // The events of this turn must not be carried into the next one.
    last.earnedPoints.clear();
    state = std::move(last);
  }
}

}  // namespace
}  // namespace rummy
