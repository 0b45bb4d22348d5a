#include "ai/StrongPlayer.h"

#include <map>

#include "ai/StrongPlanner.h"
#include "ai/TableView.h"

namespace rummy {

using core::GameState;

namespace {

// The next state of the chain: a copy of the last one that carries only its own events.
GameState& NextState(std::vector<GameState>& chain) {
  GameState next = chain.back().Clone();
  next.earnedPoints.clear();
  chain.push_back(std::move(next));
  return chain.back();
}

}  // namespace

std::vector<GameState> StrongPlayer::ComputeMoves(GameState& gameState) { return PlayTurn(gameState, false); }

std::vector<GameState> StrongPlayer::ComputeStockLineMoves(GameState& gameState) { return PlayTurn(gameState, true); }

std::vector<GameState> StrongPlayer::PlayTurn(GameState& gameState, bool stockOnly) {
  const bool fromStock =
      stockOnly || StrongPlanner(TableView::Of(gameState)).ChooseDraw() == StrongPlanner::Pile::Stock;
  GameState drawn = gameState.Clone();
  drawn.earnedPoints.clear();
  // Element 0 is copied after the only copy made from the given state, so that its
  // generator matches the given state's.
  std::vector<GameState> chain{gameState};
  if (fromStock) {
    drawn.TakeCardFromStock(0);  // the computer is never helped
  } else {
    drawn.TakeFromDiscardStock();
  }
  chain.push_back(std::move(drawn));

  // Only now is the drawn card seen.
  const TurnPlan plan = StrongPlanner(TableView::Of(chain.back())).PlanTurn();
  std::map<int32_t, int32_t> begunGroups;  // placeholder id of the plan -> id on the table
  const auto groupId = [&](int32_t planned) { return planned > 0 ? planned : begunGroups.at(planned); };
  for (const PlannedMove& move : plan.moves) {
    GameState& state = NextState(chain);
    switch (move.kind) {
      case PlannedMove::Kind::NewGroup:
        begunGroups[move.groupId] = state.MoveCardToNewGroup(move.cardId).id;
        break;
      case PlannedMove::Kind::AddToGroup:
        state.MoveCardToGroup(groupId(move.groupId), move.cardId, move.end);
        break;
      case PlannedMove::Kind::SwapJoker:
        state.ReplaceJoker(move.cardId, groupId(move.groupId), move.jokerIndex);
        break;
    }
  }
  if (plan.discard) {
    GameState& state = NextState(chain);
    state.CompleteRound(*plan.discard);
    state.ClearCompleteGroups();
  }
  return chain;
}

}  // namespace rummy
