// The checks of rummy-sim must catch a broken turn: each case breaks a real chain in one way.
#include "app/sim/ChainCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "ai/AIPlayer.h"
#include "core/Log.h"
#include "core/Random.h"

namespace rummy::sim {
namespace {

using core::GameState;

// The state is kept twice: `given` is handed to the search and `before` stays aside, so that a
// search which changes its input shows up as a difference between the two.
struct Turn {
  GameState before;
  GameState given;
  ComputerTurn chain;
};

// A computer turn from a freshly dealt game, player 1 on turn.
Turn RealTurn() {
  // The fixed seed deals the same game every time, so each broken case starts from the same turn.
  zolb::core::SeedSource::Fix(1);
  zolb::core::Log::SetSink([](zolb::core::LogLevel, std::string_view) {});
  Turn turn{GameState::NewGameState(4), {}, {}};
  turn.before.playerOnTurn = 1;
  // Copied only after the player on turn is set; otherwise the two states would differ before the
  // search has even run.
  turn.given = turn.before;
  turn.chain = AIPlayer::ComputeMoves(turn.given);
  return turn;
}

// Joins both kinds of check: the chain as a whole, and each of its states on its own. An empty
// list means that nothing was found.
std::vector<std::string> Problems(const Turn& turn) {
  auto problems = CheckChain(turn.before, turn.given, turn.chain);
  for (const GameState& state : turn.chain.states) {
    for (auto& problem : CheckState(state)) problems.push_back(std::move(problem));
  }
  return problems;
}

// The baseline for the broken cases: a problem reported there comes from the break, as the
// unbroken turn has none.
TEST(ChainCheck, AcceptsARealTurn) {
  EXPECT_EQ(Problems(RealTurn()), std::vector<std::string>{});
}

struct BrokenCase {
  const char* name;
  std::function<void(Turn&)> breakIt;
  const char* problem;  // a part of the expected text
};

// GoogleTest finds this overload through the namespace of BrokenCase and prints the name instead
// of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenTurn : public ::testing::TestWithParam<BrokenCase> {};

// One break may cause several problems, so it is enough that one of them contains the expected
// text.
TEST_P(BrokenTurn, IsReported) {
  Turn turn = RealTurn();
  GetParam().breakIt(turn);
  const auto problems = Problems(turn);
  const bool found = std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
    return problem.find(GetParam().problem) != std::string::npos;
  });
  EXPECT_TRUE(found) << ::testing::PrintToString(problems);
}

// Appends to the chain a state in which the player on turn adds the hand card at `index` to
// the first group without asking the rules.
void AppendUncheckedAddition(Turn& turn) {
  GameState drawn = turn.chain.states[1];
  // Keeps the given state and the state after the draw, with the draw as the only move.
  turn.chain.states.resize(2);
  turn.chain.moves.resize(1);
  GameState begun = drawn;
  const int32_t first = begun.CurrentPlayer().cards[0].id;
  begun.MoveCardToNewGroup(first);
  GameState added = begun;
  const int32_t groupId = added.groups[0].id;
  for (const auto& card : added.CurrentPlayer().cards) {
    // The rules refuse this card, yet it is appended all the same. It moves from the hand to the
    // group, so no card is lost or doubled.
    if (added.groups[0].CanAddCard(card) == core::CardGroup::AddType::None) {
      added.MoveCardToGroup(groupId, card.id, core::CardGroup::AddType::Append);
      turn.chain.moves.push_back(core::Move::NewGroup(first));
      turn.chain.moves.push_back(core::Move::LayAtEnd(card.id, groupId));
      break;
    }
  }
  turn.chain.states.push_back(begun);
  turn.chain.states.push_back(added);
}

// Where a case drops a state it drops a move too, so the chain still has one state more than moves
// and the check meets the intended fault. CardLost takes one card out of 200, hence the 199.
INSTANTIATE_TEST_SUITE_P(
    ChainCheck, BrokenTurn,
    ::testing::Values(
        BrokenCase{"ChangedGivenState", [](Turn& t) { t.before.roundBeginner += 1; }, "changed the given state"},
        BrokenCase{"OtherFirstState", [](Turn& t) { t.chain.states[0].cardStock.pop_back(); }, "does not start with the given"},
        BrokenCase{"NoDiscard", [](Turn& t) { t.chain.states.pop_back(), t.chain.moves.pop_back(); }, "ends neither with a discard"},
        BrokenCase{"NoDraw", [](Turn& t) { t.chain.states.erase(t.chain.states.begin() + 1), t.chain.moves.erase(t.chain.moves.begin()); }, "step 1:"},
        BrokenCase{"CardTwice",
                   [](Turn& t) { t.chain.states.back().cardStock.push_back(t.chain.states.back().players[0].cards[0]); },
                   "doubled card"},
        BrokenCase{"CardLost", [](Turn& t) { t.chain.states.back().cardStock.pop_back(); }, "199 cards in the game"},
        BrokenCase{"CardOutsideTheRules", AppendUncheckedAddition, "does not fit"},
        BrokenCase{"MoveThatMakesAnotherState",
                   [](Turn& t) {
                     core::Move& draw = t.chain.moves[0];
                     // Swaps the draw for the other kind, whichever the search chose, and leaves
                     // the states alone. Replaying step 1 then draws from the wrong pile and
                     // misses the recorded state.
                     draw = draw.kind == core::Move::Kind::TakeStock ? core::Move::TakeDiscard() : core::Move::TakeStock();
                   },
                   "step 1: the state after"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rummy::sim
