/*
 * Checks how a search node rates its state, where a lower score is better, and who owns that
 * state. The root works directly on the caller's state, each child gets a copy to change and keeps
 * its parent, and WithBestScore picks between two such nodes.
 */
#include "ai/ResultNode.h"

#include <gtest/gtest.h>

#include "TestTable.h"

namespace rummy {
namespace {

using testing::TestTable;

struct ScoreCase {
  const char* name;
  const char* hand;
  const char* group;  // empty: no group
  int32_t score;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class NodeScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(NodeScore, CountsHandCardsValuesAndAnOpenTable) {
  const ScoreCase& c = GetParam();
  TestTable table;
  table.Hand(c.hand);
  if (*c.group) table.Group(c.group);
  SearchBudget budget{SearchLimits{}};
  EXPECT_EQ(AIPlayer::ResultNode::CreateRoot(table.state, budget)->Score(), c.score);
}

// A hand card costs 20 plus its value and a joker just the 20, so R5 J gives 25 + 20 = 45. A group
// of fewer than three cards adds 1000: G12 beside R1 R2 gives 32 + 1000 = 1032.
INSTANTIATE_TEST_SUITE_P(
    ResultNode, NodeScore,
    ::testing::Values(ScoreCase{"GoneOut", "", "R1 R2 R3", 0},
                      ScoreCase{"JokerCountsOnlyAsACard", "R5 J", "", 45},
                      ScoreCase{"GroupOfTwoCostsAThousand", "G12", "R1 R2", 1032},
                      ScoreCase{"EmptyHandWithAnOpenTableIsNotOut", "", "R1", 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResultNode, RootHoldsTheCallersStateAndChildrenOwnCopies) {
  TestTable table;
  table.Hand("R5 R6 R7");
  SearchBudget budget{SearchLimits{}};
  const auto root = AIPlayer::ResultNode::CreateRoot(table.state, budget);
  const auto before = table.state.rnd;
  const auto child = root->CreateChild();
  EXPECT_EQ(&root->state, &table.state);
  EXPECT_EQ(child->parent, root);
  EXPECT_NE(table.state.rnd, before) << "the copy draws its seed from the parent";
  child->state.MoveCardToNewGroup(child->state.CurrentPlayer().cards[0].id);
  EXPECT_EQ(table.state.CurrentPlayer().cards.size(), 3u);
  EXPECT_TRUE(table.state.groups.empty());
}

TEST(ResultNode, WithBestScoreTakesTheOtherOnlyWhenStrictlyLower) {
  TestTable table;
  table.Hand("R5 R6 R7");
  SearchBudget budget{SearchLimits{}};
  const auto root = AIPlayer::ResultNode::CreateRoot(table.state, budget);
  const auto same = root->CreateChild();
  const auto better = root->CreateChild();
  // Without R7 the copy scores 51 against the root's 78, while the untouched copy ties with it.
  better->state.CurrentPlayer().cards.pop_back();
  // On a tie, or when given null, the node it is called on stays.
  EXPECT_EQ(root->WithBestScore(same), root);
  EXPECT_EQ(root->WithBestScore(nullptr), root);
  EXPECT_EQ(root->WithBestScore(better), better);
  EXPECT_EQ(better->WithBestScore(root), better);
}

}  // namespace
}  // namespace rummy
