#include "app/autoplay/TurnPlanner.h"

#include "ai/AIPlayer.h"
#include "ai/ResultNode.h"

namespace rummy::autoplay {

using core::GameState;
using core::Move;

Move ChooseDraw(const GameState& shown, bool breakStall) {
  // The search changes the generator of the state it is given: it gets a copy, so the table's
  // game goes on as if nobody had looked.
  GameState copy = shown;
  const ComputerTurn turn = breakStall ? AIPlayer::ComputeStockLineMoves(copy) : AIPlayer::ComputeMoves(copy);
  if (turn.moves.empty() || !turn.moves.front().IsDraw()) return Move::TakeStock();
  return turn.moves.front();
}

std::vector<Move> PlanAfterDraw(const GameState& shown) {
  // The search's own steps after its draw: the group moves, then the discard unless the
  // player has gone out (score 0).
  GameState copy = shown;
  SearchBudget budget{SearchLimits{}};
  const AIPlayer::Node root = AIPlayer::ResultNode::CreateRoot(copy, budget);
  AIPlayer::Node last = AIPlayer::PermutateGroups(root, budget);
  if (last->Score() != 0) last = AIPlayer::CompleteCurrentPlayersRound(last, Move::Kind::Discard);
  return AIPlayer::CollectTurn(last).moves;
}

std::optional<core::Card> HighestCard(const std::vector<core::Card>& hand) {
  std::optional<core::Card> highest;
  for (const core::Card& card : hand) {
    const bool better = !highest || (highest->IsJoker() && !card.IsJoker()) ||
                        (highest->IsJoker() == card.IsJoker() && card.Points() > highest->Points());
    if (better) highest = card;
  }
  return highest;
}

}  // namespace rummy::autoplay
