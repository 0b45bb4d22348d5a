#include "ai/TurnHint.h"

#include "ai/PlanTable.h"
#include "ai/StrongPlanner.h"

namespace rummy {

TurnHint NextStepHint(const TableView& view) {
  TurnHint hint;
  const StrongPlanner planner(view);
  if (!view.cardTaken) {
    hint.kind = planner.ChooseDraw() == StrongPlanner::Pile::DiscardPile && !view.discardPile.empty()
                    ? TurnHint::Kind::TakeDiscardPile
                    : TurnHint::Kind::TakeStock;
    return hint;
  }
  const TurnPlan plan = planner.PlanTurn();
  if (!plan.moves.empty()) {
    const PlannedMove& first = plan.moves.front();
    hint.cardId = first.cardId;
    switch (first.kind) {
      case PlannedMove::Kind::SwapJoker: hint.kind = TurnHint::Kind::SwapJoker; break;
      case PlannedMove::Kind::NewGroup: hint.kind = TurnHint::Kind::BeginGroup; break;
      case PlannedMove::Kind::AddToGroup: hint.kind = TurnHint::Kind::AddToGroup; break;
    }
    hint.end = first.end;
    if (hint.kind == TurnHint::Kind::BeginGroup) {
      for (const PlannedMove& move : plan.moves)
        if (move.groupId == first.groupId) hint.groupCardIds.push_back(move.cardId);
    } else {
      hint.groupId = first.groupId;
    }
    return hint;
  }
  if (plan.discard) {
    hint.kind = TurnHint::Kind::Discard;
    hint.cardId = plan.discard->id;
  }
  return hint;
}

}  // namespace rummy
