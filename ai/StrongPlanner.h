// The decisions of the strong opponent's turn, made on what the player sees (TableView):
// which pile to draw from, which cards to lay out and where, and which card to discard.
//
// The moves are chosen greedily, each the one that earns most points, while one earns. Jokers
// are kept: laid where a hand card takes their place at once, a joker earns the lay-out and the
// swap and comes back, turn after turn; otherwise it is laid out only to go out, which a
// bounded search looks for when the hand is small. A hand is valued as the points its moves
// earn this turn, plus the going-out award when the turn empties the hand, plus what the cards
// kept in the hand are worth for later turns; the discard is the card the hand misses least,
// and not one that the next player could lay out. The stock is valued by the mean over the
// cards not yet seen, each weighted by its count.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ai/PlanTable.h"
#include "ai/TableView.h"

namespace rummy {

// The weights of the valuation, in points, as measured best in games against the classic
// search (rummy-sim --strong).
struct StrongWeights {
  double jokerKeep = 100;      // a joker kept for a better use later
  double setPartner = 6;       // per other colour of the same value in the hand
  double runNeighbour = 6;     // per card of the same colour one value away
  double runGap = 3;           // per card of the same colour two values away
  double cardValue = 0.3;      // per point of the card's value
  double openSet = 6;          // a set of three left on the table for others to finish
  double jokerOnTable = 25;    // a joker laid where others may swap it out
  double feedNext = 25;        // discarding a card that fits a group on the table
  double feedNextGoingOut = 200;  // ... when the next player could go out with it
  // The kept cards count for little when the piles are compared: a card that only pairs with
  // the hand is rarely worth more than the chance of a card that can be laid out at once.
  double keptInDraw = 0.3;
};

struct CandidateMove;  // one move that the planner may choose

struct TurnPlan {
  // Placeholders name the groups begun in the plan (PlanTable).
  std::vector<core::Move> moves;
  std::optional<core::Card> discard;  // none: the hand is empty, the player has gone out
  double value = 0;
  // False when a group of fewer than three cards lies on the table and the hand cannot
  // complete it: no move ends the turn, only taking moves back does. No moves then.
  bool canEnd = true;
};

// Where the planner may lay a joker onto a group of the table.
enum class JokerLays {
  // Also where a hand card fits the same place: the card takes the joker's place at once, the
  // lay-out and the swap both earn points, and the joker comes back. The computer players.
  AlsoForSwap,
  // Only where no hand card fits: a player who follows a hint step by step sees a joker spent
  // where a card of the hand belonged.
  WhereNoCardFits,
};

class StrongPlanner {
 public:
  enum class Pile { DiscardPile, Stock };

  explicit StrongPlanner(const TableView& view, StrongWeights weights = {},
                         JokerLays jokerLays = JokerLays::AlsoForSwap);

  // Before the draw: the pile whose card makes the hand worth more.
  Pile ChooseDraw() const;
  // After the draw: the moves and the discard of the turn. Groups of fewer than three cards
  // on the table (begun earlier in the turn) are completed first.
  TurnPlan PlanTurn() const;

 private:
  // The hand's moves chosen one at a time, each the one that earns most, while one earns.
  PlanTable GreedyTable(std::vector<core::Card> hand) const;
  // `added`, when given, is the one card taken into the hand of a table that was laid out
  // greedily before: until a move is made, only its moves and the jokers' can earn.
  void LayOutGreedily(PlanTable& table, const core::Card* added = nullptr) const;
  // The move that earns most, if one earns; a new group's cards are in `melds`.
  std::optional<CandidateMove> BestMove(const PlanTable& table, const core::Card* added,
                                        std::vector<std::vector<core::Card>>& melds) const;
  // The turn from a table whose groups are all complete.
  TurnPlan PlanFrom(const PlanTable& start) const;
  // The best turn among the ways of completing the table's short groups first.
  TurnPlan PlanCompletingGroups(const PlanTable& start) const;
  // Visits the moves the table allows, the new groups those of `melds`; with `only`, of the
  // joker swaps and lays just that card's, and the other jokers' lays onto the groups whose
  // joker it may replace.
  template <class Visit>
  void ForEachCandidate(const PlanTable& table, const std::vector<std::vector<core::Card>>& melds,
                        Visit&& visit, const core::Card* only = nullptr) const;
  double Gain(const PlanTable& table, const CandidateMove& candidate) const;
  // An order of moves that empties the hand but for the discard, looked for within a bound.
  std::optional<PlanTable> FindGoingOut(const PlanTable& table) const;
  // The plan's discard and its value: the points of its moves, the going-out award when the
  // hand is empty after the discard, and otherwise what the kept cards are worth.
  // What may be known of a table's hand before its plan is finished: whether each card fits
  // the table, and what the hand is worth for later turns without each card.
  struct HandFacts {
    std::vector<bool> fits;
    std::vector<double> keptWithout;
  };
  TurnPlan Finish(const PlanTable& table, const HandFacts* known = nullptr) const;
  // The card the hand misses least, and what the cards kept are worth for later turns.
  struct Discard {
    core::Card card;
    double kept = 0;
  };
  Discard ChooseDiscard(const PlanTable& table, const HandFacts& facts) const;
  double Exposure(const std::vector<core::Card>& groupCards, int32_t jokersPlaced) const;
  double GoingOutAward() const;

  const TableView& _view;
  StrongWeights _weights;
  JokerLays _jokerLays;
  UnseenCards _unseen;
  // Gain's group with a joker laid onto it, kept so that its cards' storage is reused.
  mutable core::CardGroup _grown;
};

}  // namespace rummy
