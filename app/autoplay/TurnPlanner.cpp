#include "app/autoplay/TurnPlanner.h"

#include "ai/AIPlayer.h"
#include "ai/ResultNode.h"

namespace rummy::autoplay {

using core::GameState;

Move ChooseDraw(const GameState& shown, bool breakStall) {
  // The search changes the generator of the state it is given: it gets a copy, so the table's
  // game goes on as if nobody had looked.
  GameState copy = shown;
  const std::vector<GameState> chain =
      (breakStall ? AIPlayer::ComputeStockLineMoves(copy) : AIPlayer::ComputeMoves(copy)).states;
  const std::vector<Move> moves = MovesOfChain(chain);
  if (moves.empty() || !moves.front().IsDraw()) return Move{Move::Kind::DrawFromStock};
  return moves.front();
}

std::vector<Move> PlanAfterDraw(const GameState& shown) {
  // The search's own steps after its draw: the group moves, then the discard unless the
  // player has gone out (score 0).
  GameState copy = shown;
  SearchBudget budget{SearchLimits{}};
  const AIPlayer::Node root = AIPlayer::ResultNode::CreateRoot(copy, budget);
  AIPlayer::Node last = AIPlayer::PermutateGroups(root, budget);
  if (last->Score() != 0) last = AIPlayer::CompleteCurrentPlayersRound(last, core::Move::Kind::Discard);
  return MovesOfChain(AIPlayer::CollectTurn(last).states);
}

}  // namespace rummy::autoplay
