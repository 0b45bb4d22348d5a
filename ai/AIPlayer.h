// The computer opponent: plays one complete turn for the computer player on turn.
//
// The search is greedy. It makes moves on light copies of the state (one ResultNode per
// copy), keeps a copy only when it lowers the node score, and returns the moves of the turn
// with the chain of states from the given state to the state after the turn, so that the
// table can show the moves one by one. Legality is decided by the rules alone (CardGroup and
// Move).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "ai/ComputerTurn.h"
#include "ai/SearchBudget.h"
#include "rules/GameState.h"

namespace rummy {

class AIPlayer {
 public:
  class ResultNode;
  using Node = std::shared_ptr<ResultNode>;
  using GameState = core::GameState;


  // Plays the turn of the player on turn in `gameState`, which must have no round winner.
  // The states are never empty: element 0 equals `gameState` (a copy taken after the search,
  // so its generator matches too), each further element follows from the one before by its
  // move (the draw, a joker swap, a new group, a card added to a group, the discard that
  // clears the full groups), and the last one is the state after the turn: the player has
  // gone out, or has discarded and the turn has passed. `gameState` itself changes only in its generator,
  // which seeds every copy. The search stops at `limits` (its work, and the clock guard
  // behind it); `work`, when given, receives what it did.
  static ComputerTurn ComputeMoves(GameState& gameState, const SearchLimits& limits = {},
                                  SearchWork* work = nullptr);
  // The same turn restricted to the stock draw: what a person does to break a circle of
  // computer players who only ever take the discard pile.
  static ComputerTurn ComputeStockLineMoves(GameState& gameState, const SearchLimits& limits = {},
                                           SearchWork* work = nullptr);

  // ---- the steps of the search ----

  // Both lines of play (discard pile, stock) under one budget; returns the last node.
  static Node ComputeMovesImpl(const Node& start, SearchBudget& budget);
  // Joker swaps, then passes of new groups while they improve, then the plain extension of
  // the existing groups from the node before the swaps if that is better.
  static Node PermutateGroups(const Node& start, SearchBudget& budget);
  // Extends one group at a time, for as long as that lowers the score. `idle` marks groups
  // (bit i for the group at index i) that no card of the hand fits: they are not tried.
  static Node LayCardsToAvailableGroups(const Node& start, uint64_t idle = 0);
  // Lays every card of the hand that fits onto the group, each looked at once; `anyFits`, when
  // given, says whether a card fitted.
  static Node AddCardsToGroup(const Node& start, int32_t groupId, bool* anyFits = nullptr);
  // Discards a card and passes the turn; `discard` is Move::Kind::Discard or DiscardAndClear.
  static Node CompleteCurrentPlayersRound(const Node& node, core::Move::Kind discard);
  // The moves from the root to `lastResult`, and the states they lead through.
  static ComputerTurn CollectTurn(const Node& lastResult);

 private:
  static Node DiscardPileLine(const Node& start, SearchBudget& budget);
  static Node StockLine(const Node& start, SearchBudget& budget);
  static Node FinishTurn(Node kept);
  static ComputerTurn PlayTurn(GameState& gameState, const SearchLimits& limits, SearchWork* work,
                               Node (*impl)(const Node&, SearchBudget&));
  static Node ComputeStockLineImpl(const Node& start, SearchBudget& budget);
};

}  // namespace rummy
