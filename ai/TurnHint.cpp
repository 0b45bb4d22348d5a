#include "ai/TurnHint.h"

#include "ai/PlanTable.h"
#include "ai/StrongPlanner.h"

namespace rummy {

using core::Move;

TurnHint NextStepHint(const TableView& view) {
  TurnHint hint;
  const StrongPlanner planner(view, {}, JokerLays::WhereNoCardFits);
  if (!view.cardTaken) {
    hint.move = planner.ChooseDraw() == StrongPlanner::Pile::DiscardPile && !view.discardPile.empty()
                    ? Move::TakeDiscard()
                    : Move::TakeStock();
    return hint;
  }
  const TurnPlan plan = planner.PlanTurn();
  hint.undoFirst = !plan.canEnd;
  if (!plan.moves.empty()) {
    // The first move of a plan lays onto a group of the table or begins the plan's first
    // group, whose placeholder the moves that add to it name.
    const Move& first = plan.moves.front();
    hint.move = first;
    if (first.kind == Move::Kind::NewGroup) {
      hint.groupCardIds.push_back(first.cardId);
      for (const Move& move : plan.moves)
        if (move.groupId == -1) hint.groupCardIds.push_back(move.cardId);
    }
    return hint;
  }
  if (plan.discard) hint.move = Move::Discard(plan.discard->id);
  return hint;
}

}  // namespace rummy
