#include "rules/CardGroup.h"

#include <stdexcept>
#include <string>

namespace rummy::core {
namespace {

constexpr int32_t kMinValue = 1;
constexpr int32_t kMaxValue = 12;
constexpr std::size_t kMaxSetSize = 4;

// The rule tests read sequences through these views, so that "the group with one more card"
// or "the group with a card in a joker's place" can be tested without copying or changing it.
struct PlainSeq {
  std::span<const Card> cards;
  std::size_t size() const { return cards.size(); }
  const Card& operator[](std::size_t i) const { return cards[i]; }
};

struct ExtendedSeq {  // the cards with `extra` before the first or after the last
  std::span<const Card> cards;
  const Card& extra;
  bool atFront;
  std::size_t size() const { return cards.size() + 1; }
  const Card& operator[](std::size_t i) const {
    if (atFront) return i == 0 ? extra : cards[i - 1];
    return i == cards.size() ? extra : cards[i];
  }
};

struct ReplacedSeq {  // the cards with `replacement` at `index`
  std::span<const Card> cards;
  const Card& replacement;
  std::size_t index;
  std::size_t size() const { return cards.size(); }
  const Card& operator[](std::size_t i) const { return i == index ? replacement : cards[i]; }
};

template <class Seq>
int32_t FirstNonJoker(const Seq& seq) {
  for (std::size_t i = 0; i < seq.size(); ++i) {
    if (!seq[i].IsJoker()) return static_cast<int32_t>(i);
  }
  return -1;
}

// The value that `card` at position i stands for in a run measured from the reference card at
// index a, or 0 when the position breaks the run rule (outside 1 to 12, or another card).
int32_t RunValueAt(const Card& reference, int32_t a, std::size_t i, const Card& card) {
  const int32_t implied = reference.value + (static_cast<int32_t>(i) - a);
  if (implied < kMinValue || implied > kMaxValue) return 0;
  if (!card.IsJoker() && (card.value != implied || card.color != reference.color)) return 0;
  return implied;
}

template <class Seq>
bool IsRunOf(const Seq& seq) {
  const int32_t a = FirstNonJoker(seq);
  if (a < 0) return true;
  const Card& reference = seq[static_cast<std::size_t>(a)];
  for (std::size_t i = 0; i < seq.size(); ++i) {
    if (static_cast<int32_t>(i) != a && RunValueAt(reference, a, i, seq[i]) == 0) return false;
  }
  return true;
}

template <class Seq>
bool IsSetOf(const Seq& seq) {
  if (seq.size() > kMaxSetSize) return false;
  const int32_t a = FirstNonJoker(seq);
  if (a < 0) return true;
  const int32_t value = seq[static_cast<std::size_t>(a)].value;
  bool seen[5] = {};
  for (std::size_t i = 0; i < seq.size(); ++i) {
    const Card& card = seq[i];
    if (card.IsJoker()) continue;
    const auto colour = static_cast<std::size_t>(card.color);
    if (card.value != value || colour >= 5 || seen[colour]) return false;
    seen[colour] = true;
  }
  return true;
}

template <class Seq>
bool FitsOf(const Seq& seq) {
  return IsRunOf(seq) || IsSetOf(seq);
}

}  // namespace

bool CardGroup::IsRun(std::span<const Card> _cards) { return IsRunOf(PlainSeq{_cards}); }

bool CardGroup::IsSet(std::span<const Card> _cards) { return IsSetOf(PlainSeq{_cards}); }

int32_t CardGroup::FindFirstNonJokerIndex(std::span<const Card> cards) {
  return FirstNonJoker(PlainSeq{cards});
}

int32_t CardGroup::ComputeCardPointsForRun(std::span<const Card> cards) {
  const int32_t a = FindFirstNonJokerIndex(cards);
  if (a < 0) return 0;
  const Card& reference = cards[static_cast<std::size_t>(a)];
  int32_t sum = 0;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const int32_t value = RunValueAt(reference, a, i, cards[i]);
    if (value == 0) return 0;
    sum += value;
  }
  return sum;
}

int32_t CardGroup::ComputeCardPointsForSet(std::span<const Card> cards) {
  const int32_t a = FindFirstNonJokerIndex(cards);
  if (a < 0) return 0;
  return cards[static_cast<std::size_t>(a)].value * static_cast<int32_t>(cards.size());
}

int32_t CardGroup::ComputeCardPoints() const {
  int32_t points = IsRun(cards) ? ComputeCardPointsForRun(cards) : 0;
  if (IsSet(cards)) {
    const int32_t setPoints = ComputeCardPointsForSet(cards);
    if (setPoints > points) points = setPoints;
  }
  return points;
}

bool CardGroup::IsGroupFull() const {
  return (cards.size() == 12 && IsRun(cards)) || (cards.size() == kMaxSetSize && IsSet(cards));
}

bool CardGroup::HasJoker() const {
  for (const Card& card : cards) {
    if (card.IsJoker()) return true;
  }
  return false;
}

CardGroup::AddType CardGroup::CanAddCard(const Card& card) const {
  if (cards.empty()) return AddType::Append;
  // The card at either end is tested alone first; the group is read whole only when that
  // leaves a chance. Whether a sequence is a run or a set does not depend on which non-joker
  // is its reference, so the group's own reference stands for the longer sequence too.
  const int32_t a = FirstNonJoker(PlainSeq{cards});
  const auto n = static_cast<int32_t>(cards.size());
  bool front = false;
  bool back = false;
  if (a < 0) {
    // Jokers only: a joker fits anywhere; a card at an end makes the jokers stand for the
    // values counted away from it, which must stay within 1 to 12.
    if (card.IsJoker()) {
      front = back = true;
    } else {
      front = card.value + n <= kMaxValue && card.value + 1 >= kMinValue;
      back = card.value - n >= kMinValue && card.value - 1 <= kMaxValue;
    }
  } else {
    const Card& reference = cards[static_cast<std::size_t>(a)];
    const bool frontValue = RunValueAt(reference, a + 1, 0, card) != 0;
    const bool backValue = RunValueAt(reference, a, cards.size(), card) != 0;
    if ((frontValue || backValue) && IsRunOf(PlainSeq{cards})) {
      front = frontValue;
      back = backValue;
    }
  }
  const bool mayMakeSet = cards.size() < kMaxSetSize &&
                          (a < 0 || card.IsJoker() || card.value == cards[static_cast<std::size_t>(a)].value);
  if ((!front || !back) && mayMakeSet && IsSetOf(ExtendedSeq{cards, card, false})) front = back = true;
  if (front && back) return AddType::Both;
  if (front) return AddType::Prepend;
  if (back) return AddType::Append;
  return AddType::None;
}

void CardGroup::AddCard(AddType position, const Card& card) {
  switch (position) {
    case AddType::Prepend: cards.insert(cards.begin(), card); return;
    case AddType::Append: cards.push_back(card); return;
    case AddType::Both:
    case AddType::None: break;
  }
  throw std::invalid_argument("Illegal AddType " + std::string(AddTypeName(position)));
}

int32_t CardGroup::CanReplaceJoker(const Card& card) const {
  const int32_t a = FirstNonJoker(PlainSeq{cards});
  if (a < 0) {  // jokers only, never a group on the table: tested position by position
    for (std::size_t i = 0; i < cards.size(); ++i) {
      if (FitsOf(ReplacedSeq{cards, card, i})) return static_cast<int32_t>(i);
    }
    return -1;
  }
  // With the card in a joker's place the group is a run when it is one and the card is what
  // that joker stands for; it is a set, whichever joker it replaces, when the group with the
  // card in any joker's place is one. Each test of the whole group is made once, when needed.
  const Card& reference = cards[static_cast<std::size_t>(a)];
  std::optional<bool> run;
  std::optional<bool> set;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!cards[i].IsJoker()) continue;
    if (RunValueAt(reference, a, i, card) != 0) {
      if (!run) run = IsRunOf(PlainSeq{cards});
      if (*run) return static_cast<int32_t>(i);
    }
    if (!set) set = (card.IsJoker() || card.value == reference.value) && IsSetOf(ReplacedSeq{cards, card, i});
    if (*set) return static_cast<int32_t>(i);
  }
  return -1;
}

Card CardGroup::ReplaceJoker(const Card& card, int32_t jokerIndex) {
  if (jokerIndex < 0 || static_cast<std::size_t>(jokerIndex) >= cards.size()) {
    throw std::out_of_range("joker index " + std::to_string(jokerIndex) + " outside group " +
                            std::to_string(id));
  }
  Card& place = cards[static_cast<std::size_t>(jokerIndex)];
  const Card previous = place;
  place = card;
  return previous;
}

zolb::core::Tuple<std::optional<Card>, std::optional<Card>> CardGroup::SuggestMatchingCards() const {
  const int32_t a = FindFirstNonJokerIndex(cards);
  if (a < 0) return {};  // jokers only: no group on the table is ever like that
  const Card& reference = cards[static_cast<std::size_t>(a)];
  zolb::core::Tuple<std::optional<Card>, std::optional<Card>> result;
  if (IsRun(cards)) {
    const int32_t below = reference.value - a - 1;
    const int32_t above = reference.value + (static_cast<int32_t>(cards.size()) - a);
    if (below >= kMinValue) result.Item1 = Card{0, below, reference.color};
    if (above <= kMaxValue) result.Item2 = Card{0, above, reference.color};
  } else if (cards.size() <= 3) {
    for (Card::Color colour : {Card::Color::Red, Card::Color::Green, Card::Color::Blue, Card::Color::Yellow}) {
      bool present = false;
      for (const Card& card : cards) present = present || card.color == colour;
      if (!present) {
        result.Item1 = Card{0, reference.value, colour};
        break;
      }
    }
  }
  return result;
}

std::string_view CardGroup::AddTypeName(AddType type) {
  switch (type) {
    case AddType::Prepend: return "Prepend";
    case AddType::Append: return "Append";
    case AddType::Both: return "Both";
    case AddType::None: return "None";
  }
  return "Unknown";
}

}  // namespace rummy::core
