// One candidate state of the computer's search. The root holds the caller's state itself;
// every other node owns a light copy. Parents are shared by their children, so the chain from
// any node back to the root is the sequence of moves that leads to it. Every copy is counted
// in the search's budget, which outlives the nodes of its search.
//
// Below the root's children a copy leaves out the three piles (stock, discard and dispensed
// cards), the most of a state: the lay-outs made there neither read nor change them, so they
// stay those of the nearest node that holds them, an ancestor. A move that may touch them (a
// draw, a discard) gets them back first, and FullState gives a node's whole state.
//
// A freed node's state goes to the root, and the next copy is made into it: the lists keep
// their storage, and the search allocates little once its first nodes are gone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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
  // The node's state with its piles.
  GameState FullState() const;
  // `node` if it is present and scores strictly lower than this node, otherwise this node.
  Node WithBestScore(const Node& node);
  // Lower is better: 20 per hand card plus the cards' values, plus 1000 while the player on
  // turn could not end the turn (a group with fewer than 3 cards). 0 means gone out.
  // Counted once: after its move a node's state changes only in what the score does not read.
  int32_t Score() const;

  // Nodes are made only through CreateRoot and CreateChild; the key keeps the constructor,
  // which make_shared needs public, out of other hands.
  class Key {
    friend class ResultNode;
    Key() = default;
  };
  ResultNode(Key, Node parent, GameState* callerState, SearchBudget& budget);
  ~ResultNode();
  ResultNode(const ResultNode&) = delete;
  ResultNode& operator=(const ResultNode&) = delete;

 private:
  void TakeBackPiles();
  // A light copy of the parent's state, made into a spare state when there is one.
  GameState CopyOf(ResultNode& parentNode);

  SearchBudget& _budget;
  // The states of the search's nodes already freed; only the root's list is used.
  std::vector<GameState> _rootSpares;
  std::vector<GameState>* _spares;
  std::optional<GameState> _ownState;  // every node but the root
  // The ancestor whose state holds this state's piles; none when this state holds them.
  const ResultNode* _pileHolder;
  mutable std::optional<int32_t> _score;

 public:
  const Node parent;  // none for the root
  GameState& state;
  core::Move move;  // the move from the parent's state to this one; none made for the root
};

}  // namespace rummy
