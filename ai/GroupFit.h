// A quick test that the searches make before asking the rules where a card fits a group or
// whose joker it may replace. Every card of a run has one colour and every card of a set one
// value, jokers aside, so a card other than a joker that shares neither colour nor value with
// the group's first card other than a joker fits nowhere in it. Only the cards that pass are
// tried with CardGroup::CanAddCard and CanReplaceJoker, which decide.
#pragma once

#include "rules/CardGroup.h"

namespace rummy {

inline bool MayFit(const core::CardGroup& group, const core::Card& card) {
  if (card.IsJoker()) return true;
  const int32_t first = core::CardGroup::FindFirstNonJokerIndex(group.cards);
  if (first < 0) return true;
  const core::Card& reference = group.cards[static_cast<std::size_t>(first)];
  return reference.color == card.color || reference.value == card.value;
}

// CanAddCard and CanReplaceJoker behind the quick test.
inline core::CardGroup::AddType FitOf(const core::CardGroup& group, const core::Card& card) {
  return MayFit(group, card) ? group.CanAddCard(card) : core::CardGroup::AddType::None;
}

inline int32_t JokerFor(const core::CardGroup& group, const core::Card& card) {
  return MayFit(group, card) ? group.CanReplaceJoker(card) : -1;
}

}  // namespace rummy
