#include "ai/ResultNode.h"

namespace rummy {

AIPlayer::ResultNode::ResultNode(Key, Node parentNode, GameState* callerState, SearchBudget& budget)
    : _budget(budget),
      _ownState(callerState ? std::nullopt : std::optional<GameState>(parentNode->state.Clone())),
      parent(std::move(parentNode)),
      state(callerState ? *callerState : *_ownState) {}

AIPlayer::Node AIPlayer::ResultNode::CreateRoot(GameState& state, SearchBudget& budget) {
  return std::make_shared<ResultNode>(Key{}, nullptr, &state, budget);
}

AIPlayer::Node AIPlayer::ResultNode::CreateChild() {
  _budget.CountCopy();
  return std::make_shared<ResultNode>(Key{}, shared_from_this(), nullptr, _budget);
}

AIPlayer::Node AIPlayer::ResultNode::CreateChild(const core::Move& move) {
  Node child = CreateChild();
  child->Play(move);
  return child;
}

void AIPlayer::ResultNode::Play(const core::Move& made) {
  made.Apply(state);
  move = made;
}

AIPlayer::Node AIPlayer::ResultNode::WithBestScore(const Node& node) {
  if (node && node->Score() < Score()) return node;
  return shared_from_this();
}

int32_t AIPlayer::ResultNode::Score() const {
  constexpr int32_t kPerCard = 20;
  constexpr int32_t kOpenTable = 1000;
  const auto& hand = state.CurrentPlayer().cards;
  int32_t score = kPerCard * static_cast<int32_t>(hand.size());
  for (const auto& card : hand) score += card.value;
  if (!state.CanCompleteRound()) score += kOpenTable;
  return score;
}

}  // namespace rummy
