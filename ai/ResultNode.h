// One candidate state of the computer's search. The root holds the caller's state itself;
// every other node owns a light copy. Parents are shared by their children, so the chain from
// any node back to the root is the sequence of moves that leads to it. Every copy is counted
// in the search's budget, which outlives the nodes of its search.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ai/AIPlayer.h"

namespace rummy {

class AIPlayer::ResultNode : public std::enable_shared_from_this<ResultNode> {
 public:
  static Node CreateRoot(GameState& state, SearchBudget& budget);

  // A new node whose state is a light copy of this one's (which advances this state's
  // generator: every copy draws its own seed).
  Node CreateChild();
  // A new node with `move` made on its copy.
  Node CreateChild(const core::Move& move);
  // Makes `move` on this node's state: once, on a child that has no move yet.
  void Play(const core::Move& move);
  // `node` if it is present and scores strictly lower than this node, otherwise this node.
  Node WithBestScore(const Node& node);
  // Lower is better: 20 per hand card plus the cards' values, plus 1000 while the player on
  // turn could not end the turn (a group with fewer than 3 cards). 0 means gone out.
  int32_t Score() const;

  // Nodes are made only through CreateRoot and CreateChild; the key keeps the constructor,
  // which make_shared needs public, out of other hands.
  class Key {
    friend class ResultNode;
    Key() = default;
  };
  ResultNode(Key, Node parent, GameState* callerState, SearchBudget& budget);

 private:
  SearchBudget& _budget;
  std::optional<GameState> _ownState;  // every node but the root

 public:
  const Node parent;  // none for the root
  GameState& state;
  core::Move move;  // the move from the parent's state to this one; none made for the root
};

}  // namespace rummy
