// The hand and the groups of one planned turn, on which the strong opponent tries its moves
// before it makes them on the game. The moves follow the rules of CardGroup and earn the
// points that the game awards for them; the table records them in playing order, as the
// game's moves. A group begun in the plan has no id on the game yet: the moves that add to
// it name it by a placeholder, -1 for the first group begun, -2 for the second ...
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Card.h"
#include "rules/CardGroup.h"
#include "rules/Move.h"

namespace rummy {

class PlanTable {
 public:
  PlanTable(std::vector<core::Card> hand, std::vector<core::CardGroup> groups);

  const std::vector<core::Card>& Hand() const { return _hand; }
  const std::vector<core::CardGroup>& Groups() const { return _groups; }
  const std::vector<core::Move>& Moves() const { return _moves; }
  int32_t Points() const { return _points; }
  bool CanBeginGroup() const;

  // A card comes into the hand without a move of its own: a draw that is being weighed.
  void TakeIntoHand(const core::Card& card) { _hand.push_back(card); }
  // The card taken into the hand last leaves it again, nothing having been done since.
  void DropLastTaken() { _hand.pop_back(); }
  // The hand card at `handIndex` takes the place of the joker at `jokerIndex`, which comes
  // into the hand.
  void SwapJoker(std::size_t handIndex, std::size_t groupIndex, int32_t jokerIndex);
  // The hand card at `handIndex` goes to the named end (Prepend or Append) of a group.
  void Add(std::size_t handIndex, std::size_t groupIndex, core::CardGroup::AddType end);
  // Lays `meld`, hand cards in their order from left to right forming a run or a set of at
  // least three, as a new group. False, with nothing changed, when they do not.
  bool LayMeld(const std::vector<core::Card>& meld);

  // Points of a meld laid as a new group: the group's start, its cards and, when it is
  // full, the finished group.
  static int32_t MeldPoints(const std::vector<core::Card>& meld);
  // Points of adding `card` to `group`.
  static int32_t AddPoints(const core::CardGroup& group, const core::Card& card);
  // The cards would make a full group (CardGroup::IsGroupFull).
  static bool IsFull(const std::vector<core::Card>& cards);

 private:
  std::size_t HandIndexOf(int32_t cardId) const;

  std::vector<core::Card> _hand;
  std::vector<core::CardGroup> _groups;
  std::vector<core::Move> _moves;
  int32_t _points = 0;
  int32_t _begunGroups = 0;
};

}  // namespace rummy
