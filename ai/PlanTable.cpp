/*
 * Plays lay-outs on its own copies of a hand and the table's groups, so that a plan can be tried
 * or dropped without touching the game. SwapJoker, Add and LayMeld each change the cards, the
 * points and the move list together, which keeps the three in step. Hand positions are those of
 * the moment: Add and LayMeld erase hand cards, so positions found earlier no longer hold.
 * SwapJoker and Add test nothing themselves and rely on the caller for a move that fits.
 */
#include "ai/PlanTable.h"

#include <array>

#include "rules/EarnedPoints.h"
#include "rules/GameState.h"

namespace rummy {

using core::Card;
using core::CardGroup;
using core::EarnedPoints;
using core::Move;
using AddType = CardGroup::AddType;

namespace {

int32_t Award(EarnedPoints::Reason reason) { return EarnedPoints::POINTS_4_REASON.at(reason); }

}  // namespace

PlanTable::PlanTable(std::vector<Card> hand, std::vector<CardGroup> groups)
    : _hand(std::move(hand)), _groups(std::move(groups)) {}

bool PlanTable::CanBeginGroup() const {
  // Groups begun in the plan count too, and one that became full keeps its place, as nothing here
  // removes it.
  return static_cast<int32_t>(_groups.size()) < core::GameState::MAX_ALLOWED_GROUPS;
}

bool PlanTable::IsFull(const std::vector<Card>& cards) {
  // Only a set of four or a run of twelve is full: no other group is copied to ask.
  if (cards.size() != 4 && cards.size() != 12) return false;
  return CardGroup{0, cards}.IsGroupFull();
}

int32_t PlanTable::MeldPoints(const std::vector<Card>& meld) {
  int32_t points = Award(EarnedPoints::Reason::GROUP_STARTED);
  for (const Card& card : meld) points += card.Points();
  if (IsFull(meld)) points += Award(EarnedPoints::Reason::GROUP_FINISHED);
  return points;
}

int32_t PlanTable::AddPoints(const CardGroup& group, const Card& card) {
  // Fullness is the count and the rule, which either end gives alike.
  bool finishes = false;
  // Three cards and this one finish only as a set: a fourth colour of 7 does, while a 7 after 4,
  // 5, 6 only makes a run of four.
  if (group.cards.size() == 3) {
    const std::array<Card, 4> extended{group.cards[0], group.cards[1], group.cards[2], card};
    finishes = CardGroup::IsSet(extended);
  } else if (group.cards.size() == 11) {
    finishes = group.CanAddCard(card) != AddType::None;
  }
  return card.Points() + (finishes ? Award(EarnedPoints::Reason::GROUP_FINISHED) : 0);
}

void PlanTable::SwapJoker(std::size_t handIndex, std::size_t groupIndex, int32_t jokerIndex) {
  CardGroup& group = _groups[groupIndex];
  // Copied first: the joker overwrites this slot, and the recorded move still needs the laid
  // card's id.
  const Card card = _hand[handIndex];
  _hand[handIndex] = group.ReplaceJoker(card, jokerIndex);
  _points += Award(EarnedPoints::Reason::JOKER_SWAP);
  _moves.push_back(Move::SwapJoker(card.id, group.id, jokerIndex));
}

void PlanTable::Add(std::size_t handIndex, std::size_t groupIndex, AddType end) {
  CardGroup& group = _groups[groupIndex];
  const Card card = _hand[handIndex];
  // Counted before AddCard, because AddPoints judges by the size the group has without the card.
  _points += AddPoints(group, card);
  group.AddCard(end, card);
  _hand.erase(_hand.begin() + static_cast<std::ptrdiff_t>(handIndex));
  _moves.push_back(Move::Lay(card.id, group.id, end));
}

std::size_t PlanTable::HandIndexOf(int32_t cardId) const {
  for (std::size_t i = 0; i < _hand.size(); ++i) {
    if (_hand[i].id == cardId) return i;
  }
  return _hand.size();
}

bool PlanTable::LayMeld(const std::vector<Card>& meld) {
  if (meld.size() < 3 || !CanBeginGroup() || !(CardGroup::IsRun(meld) || CardGroup::IsSet(meld))) return false;
  const int32_t first = CardGroup::FindFirstNonJokerIndex(meld);
  if (first < 0) return false;
  for (const Card& card : meld) {
    if (HandIndexOf(card.id) == _hand.size()) return false;
  }
  // The group is begun with its first non-joker card; the cards after it are appended, then
  // the jokers before it prepended, nearest first, so that every step is a legal addition.
  const int32_t placeholder = -(++_begunGroups);
  CardGroup group{placeholder, {}};
  const auto take = [&](const Card& card) { _hand.erase(_hand.begin() + static_cast<std::ptrdiff_t>(HandIndexOf(card.id))); };
  const auto start = static_cast<std::size_t>(first);
  take(meld[start]);
  group.cards.push_back(meld[start]);
  _moves.push_back(Move::NewGroup(meld[start].id));
  for (std::size_t i = start + 1; i < meld.size(); ++i) {
    take(meld[i]);
    group.cards.push_back(meld[i]);
    _moves.push_back(Move::LayAtEnd(meld[i].id, placeholder));
  }
  // For joker, joker, 7, 8 the start is 2: 7 begins, 8 goes to the end, then the jokers at 1 and 0
  // go to the front.
  for (std::size_t i = start; i-- > 0;) {
    take(meld[i]);
    group.cards.insert(group.cards.begin(), meld[i]);
    _moves.push_back(Move::LayAtFront(meld[i].id, placeholder));
  }
  _points += MeldPoints(meld);
  _groups.push_back(std::move(group));
  return true;
}

}  // namespace rummy
