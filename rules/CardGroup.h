// One run or set on the table, and every rule that decides what a legal run or set is, where
// a card may be added, where a joker may be swapped out and what a group is worth.
//
// Runs: one colour, values rising by one from left to right, within 1 to 12, no wrap.
// Sets: at most four cards of one value, each colour at most once. Jokers stand for any card.
// All rules are measured from the reference card, the first non-joker of the sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Tuple.h"
#include "rules/Card.h"

namespace rummy::core {

struct CardGroup {
  enum class AddType : int32_t { Prepend = 0, Append = 1, Both = 2, None = 3 };

  int32_t id = 0;
  std::vector<Card> cards;

  static bool IsRun(std::span<const Card> _cards);
  static bool IsSet(std::span<const Card> _cards);
  // Index of the first non-joker card, or -1 for an empty sequence or jokers only.
  static int32_t FindFirstNonJokerIndex(std::span<const Card> cards);
  // Sum of the values the positions stand for; 0 when the cards are no run.
  static int32_t ComputeCardPointsForRun(std::span<const Card> cards);
  // The set's value times the number of cards (the set rule itself is not tested).
  static int32_t ComputeCardPointsForSet(std::span<const Card> cards);

  int32_t ComputeCardPoints() const;
  bool IsGroupValid() const { return cards.size() >= 3; }
  bool IsGroupFull() const;
  bool CanGroupBeRemoved() const { return IsGroupFull(); }
  bool HasJoker() const;

  // Where `card` fits; the rule tests read the group in place and allocate nothing.
  AddType CanAddCard(const Card& card) const;
  // Puts `card` at the named end without testing the rules. Fails with
  // "Illegal AddType Both" / "Illegal AddType None", leaving the group unchanged.
  void AddCard(AddType position, const Card& card);
  // Index of the first joker that `card` may take the place of, or -1.
  int32_t CanReplaceJoker(const Card& card) const;
  // Puts `card` at `jokerIndex` and returns the card that stood there.
  Card ReplaceJoker(const Card& card, int32_t jokerIndex);
  // Up to two cards (id 0) that would extend the group: below and above a run, or the first
  // missing colour of a set of at most three.
  zolb::core::Tuple<std::optional<Card>, std::optional<Card>> SuggestMatchingCards() const;

  CardGroup Clone() const { return *this; }

  static std::string_view AddTypeName(AddType type);
};

}  // namespace rummy::core
