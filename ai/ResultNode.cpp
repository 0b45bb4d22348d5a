#include "ai/ResultNode.h"

#include <utility>

namespace rummy {

namespace {

using core::GameState;

// A copy of `state` as Clone makes it, but with empty piles; `state` keeps its own.
GameState CloneWithoutPiles(GameState& state) {
  struct Aside {
    GameState& state;
    std::vector<core::Card> stock = std::exchange(state.cardStock, {});
    std::vector<core::Card> discarded = std::exchange(state.discardedCards, {});
    std::vector<core::Card> dispensed = std::exchange(state.dispensedCards, {});
    ~Aside() {
      state.cardStock = std::move(stock);
      state.discardedCards = std::move(discarded);
      state.dispensedCards = std::move(dispensed);
    }
  } aside{state};
  return state.Clone();
}

void CopyPiles(const GameState& from, GameState& to) {
  to.cardStock = from.cardStock;
  to.discardedCards = from.discardedCards;
  to.dispensedCards = from.dispensedCards;
}

}  // namespace

// The root's children hold their piles: they make the draw. Deeper nodes leave them with the
// ancestor that holds them.
AIPlayer::ResultNode::ResultNode(Key, Node parentNode, GameState* callerState, SearchBudget& budget)
    : _budget(budget),
      _ownState(callerState                 ? std::nullopt
                : parentNode->parent == nullptr ? std::optional<GameState>(parentNode->state.Clone())
                                                : std::optional<GameState>(CloneWithoutPiles(parentNode->state))),
      _pileHolder(callerState || parentNode->parent == nullptr ? nullptr
                  : parentNode->_pileHolder                     ? parentNode->_pileHolder
                                                                : parentNode.get()),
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
  if (!made.IsLayOut()) TakeBackPiles();
  made.Apply(state);
  move = made;
  _score.reset();
}

void AIPlayer::ResultNode::TakeBackPiles() {
  if (!_pileHolder) return;
  CopyPiles(_pileHolder->state, state);
  _pileHolder = nullptr;
}

AIPlayer::GameState AIPlayer::ResultNode::FullState() const {
  GameState full = state;
  if (_pileHolder) CopyPiles(_pileHolder->state, full);
  return full;
}

AIPlayer::Node AIPlayer::ResultNode::WithBestScore(const Node& node) {
  if (node && node->Score() < Score()) return node;
  return shared_from_this();
}

int32_t AIPlayer::ResultNode::Score() const {
  if (_score) return *_score;
  constexpr int32_t kPerCard = 20;
  constexpr int32_t kOpenTable = 1000;
  const auto& hand = state.CurrentPlayer().cards;
  int32_t score = kPerCard * static_cast<int32_t>(hand.size());
  for (const auto& card : hand) score += card.value;
  if (!state.CanCompleteRound()) score += kOpenTable;
  _score = score;
  return score;
}

}  // namespace rummy
