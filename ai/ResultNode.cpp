/*
 * Builds the tree of states that the search walks: a child copies its parent's state, then one
 * move is played on the copy. CopyOf takes storage from the root's list of spares, and the
 * destructor puts it back there. The raw pointers to that list and to the holder of the piles stay
 * valid because `parent` keeps the whole chain of ancestors alive. A node's move must be played
 * before it gets children, since they copy its state and may later read its piles.
 */
#include "ai/ResultNode.h"

#include <utility>

namespace rummy {

namespace {

using core::GameState;

// Sets the three piles of `state` aside while it lives, so that a copy made meanwhile has
// empty piles; `state` gets its own back.
struct PilesAside {
  explicit PilesAside(GameState& source) : state(source) {}
  PilesAside(const PilesAside&) = delete;
  PilesAside& operator=(const PilesAside&) = delete;
  // Runs also when the copying throws, so the source never stays without its piles.
  ~PilesAside() {
    state.cardStock = std::move(stock);
    state.discardedCards = std::move(discarded);
    state.dispensedCards = std::move(dispensed);
  }
  // Declared before the piles, whose initialisers read it.
  GameState& state;
  std::vector<core::Card> stock = std::exchange(state.cardStock, {});
  std::vector<core::Card> discarded = std::exchange(state.discardedCards, {});
  std::vector<core::Card> dispensed = std::exchange(state.dispensedCards, {});
};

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
      _spares(callerState ? &_rootSpares : parentNode->_spares),
      _ownState(callerState ? std::nullopt : std::optional<GameState>(CopyOf(*parentNode))),
      _pileHolder(callerState || parentNode->parent == nullptr ? nullptr
                  : parentNode->_pileHolder                     ? parentNode->_pileHolder
                                                                : parentNode.get()),
      parent(std::move(parentNode)),
      state(callerState ? *callerState : *_ownState) {}

// Every node holds its parent, so the root, which keeps the spares, outlives them all.
AIPlayer::ResultNode::~ResultNode() {
  // The root has nothing to give back: its state is the caller's.
  if (_ownState) _spares->push_back(std::move(*_ownState));
}

AIPlayer::GameState AIPlayer::ResultNode::CopyOf(ResultNode& parentNode) {
  GameState& source = parentNode.state;
  std::optional<PilesAside> aside;
  // The returned copy is made before `aside` gives the piles back, so it stays light.
  if (parentNode.parent != nullptr) aside.emplace(source);
  if (_spares->empty()) return source.Clone();
  GameState copy = std::move(_spares->back());
  _spares->pop_back();
  source.CloneInto(copy);
  return copy;
}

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
  // Copied, not moved: the holder and its other descendants still need them. With no holder left,
  // children made from here on take this node as theirs.
  CopyPiles(_pileHolder->state, state);
  _pileHolder = nullptr;
}

AIPlayer::GameState AIPlayer::ResultNode::FullState() const {
  GameState full = state;
  if (_pileHolder) CopyPiles(_pileHolder->state, full);
  return full;
}

AIPlayer::Node AIPlayer::ResultNode::WithBestScore(const Node& node) {
  // A tie keeps this node, so calling it on the best so far keeps the first of equals.
  if (node && node->Score() < Score()) return node;
  return shared_from_this();
}

int32_t AIPlayer::ResultNode::Score() const {
  if (_score) return *_score;
  constexpr int32_t kPerCard = 20;
  constexpr int32_t kOpenTable = 1000;
  const auto& hand = state.CurrentPlayer().cards;
  // A 5 and a 9 in hand give 2 * 20 + 14 = 54, or 1054 while a group is short; an empty hand then
  // gives 1000, not 0.
  int32_t score = kPerCard * static_cast<int32_t>(hand.size());
  for (const auto& card : hand) score += card.value;
  if (!state.CanCompleteRound()) score += kOpenTable;
  _score = score;
  return score;
}

}  // namespace rummy
