#include "ai/StrongPlayer.h"

#include "ai/StrongPlanner.h"
#include "ai/TableView.h"

namespace rummy {

using core::GameState;
using core::Move;

namespace {

// The next state of the turn: a copy of the last one, carrying only the events of `move`.
void Play(ComputerTurn& turn, const Move& move) {
  GameState next = turn.states.back().Clone();
  next.earnedPoints.clear();
  move.Apply(next);
  turn.moves.push_back(move);
  turn.states.push_back(std::move(next));
}

}  // namespace

ComputerTurn StrongPlayer::ComputeMoves(GameState& gameState) { return PlayTurn(gameState, false); }

ComputerTurn StrongPlayer::ComputeStockLineMoves(GameState& gameState) { return PlayTurn(gameState, true); }

ComputerTurn StrongPlayer::PlayTurn(GameState& gameState, bool stockOnly) {
  const bool fromStock =
      stockOnly || StrongPlanner(TableView::Of(gameState)).ChooseDraw() == StrongPlanner::Pile::Stock;
  const Move draw = fromStock ? Move::TakeStock() : Move::TakeDiscard();  // the computer is never helped
  GameState drawn = gameState.Clone();
  drawn.earnedPoints.clear();
  draw.Apply(drawn);
  // Element 0 is copied after the only copy made from the given state, so that its
  // generator matches the given state's.
  ComputerTurn turn{{draw}, {gameState}};
  turn.states.push_back(std::move(drawn));

  // Only now is the drawn card seen.
  const TurnPlan plan = StrongPlanner(TableView::Of(turn.states.back())).PlanTurn();
  std::vector<int32_t> begunGroups;  // the ids on the table of the groups the plan begins, in order
  for (Move move : plan.moves) {
    if (move.groupId < 0) move.groupId = begunGroups.at(static_cast<std::size_t>(-move.groupId - 1));
    Play(turn, move);
    if (move.kind == Move::Kind::NewGroup) begunGroups.push_back(turn.states.back().groups.back().id);
  }
  if (plan.discard) Play(turn, Move::DiscardAndClear(plan.discard->id));
  return turn;
}

}  // namespace rummy
