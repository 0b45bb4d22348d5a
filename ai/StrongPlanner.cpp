#include "ai/StrongPlanner.h"

#include <algorithm>
#include <array>
#include <cstdlib>  // std::abs
#include <functional>

#include "ai/Melds.h"

namespace rummy {

using core::Card;
using core::CardGroup;
using AddType = CardGroup::AddType;

namespace {

// Going out is searched for only in small hands, and within a bounded number of tried moves,
// so that a turn stays within a few milliseconds.
constexpr std::size_t kGoingOutSearchHand = 9;
constexpr int32_t kGoingOutSearchNodes = 4000;

bool IsOpenSet(const std::vector<Card>& cards) {
  return cards.size() == 3 && CardGroup::IsSet(cards);
}

bool IsFull(const std::vector<Card>& cards) { return CardGroup{0, cards}.IsGroupFull(); }

std::vector<Card> Without(const std::vector<Card>& hand, std::size_t index) {
  std::vector<Card> rest = hand;
  rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
  return rest;
}

std::vector<Card> Without(const std::vector<Card>& hand, const std::vector<Card>& cards) {
  std::vector<Card> rest;
  for (const Card& card : hand) {
    if (std::find(cards.begin(), cards.end(), card) == cards.end()) rest.push_back(card);
  }
  return rest;
}

// The ends of `group` at which `card` may be added, as Prepend and Append.
std::vector<AddType> Ends(const CardGroup& group, const Card& card) {
  switch (group.CanAddCard(card)) {
    case AddType::Prepend: return {AddType::Prepend};
    case AddType::Append: return {AddType::Append};
    // The ends of a set are alike; a joker at either end of a run is tried at both.
    case AddType::Both: return card.IsJoker() && CardGroup::IsRun(group.cards)
                                   ? std::vector<AddType>{AddType::Append, AddType::Prepend}
                                   : std::vector<AddType>{AddType::Append};
    case AddType::None: break;
  }
  return {};
}

bool FitsTable(const Card& card, const std::vector<CardGroup>& groups) {
  for (const CardGroup& group : groups) {
    if (group.CanAddCard(card) != AddType::None) return true;
    if (!card.IsJoker() && group.CanReplaceJoker(card) >= 0) return true;
  }
  return false;
}

// One move of the turn that the planner may choose.
struct Candidate {
  PlannedMove::Kind kind = PlannedMove::Kind::AddToGroup;
  std::size_t handIndex = 0;
  std::size_t groupIndex = 0;
  AddType end = AddType::Append;
  int32_t jokerIndex = -1;
  std::vector<Card> meld;  // for a new group
};

// Every move the table allows: joker swaps, additions to the groups, new groups.
template <class Visit>
void ForEachCandidate(const PlanTable& table, const std::vector<std::vector<Card>>& melds, Visit&& visit) {
  const auto& hand = table.Hand();
  const auto& groups = table.Groups();
  for (std::size_t h = 0; h < hand.size(); ++h) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (!hand[h].IsJoker()) {
        const int32_t jokerIndex = groups[g].CanReplaceJoker(hand[h]);
        if (jokerIndex >= 0) visit(Candidate{PlannedMove::Kind::SwapJoker, h, g, AddType::None, jokerIndex, {}});
      }
      for (AddType end : Ends(groups[g], hand[h])) visit(Candidate{PlannedMove::Kind::AddToGroup, h, g, end, -1, {}});
    }
  }
  if (!table.CanBeginGroup()) return;
  for (const auto& meld : melds) visit(Candidate{PlannedMove::Kind::NewGroup, 0, 0, AddType::Append, -1, meld});
}

void Apply(PlanTable& table, const Candidate& candidate) {
  switch (candidate.kind) {
    case PlannedMove::Kind::SwapJoker: table.SwapJoker(candidate.handIndex, candidate.groupIndex, candidate.jokerIndex); break;
    case PlannedMove::Kind::AddToGroup: table.Add(candidate.handIndex, candidate.groupIndex, candidate.end); break;
    case PlannedMove::Kind::NewGroup: table.LayMeld(candidate.meld); break;
  }
}

// A card of the hand can take the place of a joker of `group`: the joker laid there comes back
// at once with the points of a swap.
bool SwapFollows(const CardGroup& group, const std::vector<Card>& hand) {
  for (const Card& card : hand) {
    if (!card.IsJoker() && group.CanReplaceJoker(card) >= 0) return true;
  }
  return false;
}

}  // namespace

StrongPlanner::StrongPlanner(const TableView& view, StrongWeights weights)
    : _view(view), _weights(weights), _unseen(view.Unseen()) {}

double StrongPlanner::KeepValue(const Card& card, const std::vector<Card>& hand) const {
  if (card.IsJoker()) return _weights.jokerKeep;
  std::array<bool, 5> setColours{};
  int32_t neighbours = 0;
  int32_t gaps = 0;
  for (const Card& other : hand) {
    if (other.IsJoker() || other.id == card.id) continue;
    if (other.value == card.value && other.color != card.color) setColours[static_cast<std::size_t>(other.color)] = true;
    if (other.color != card.color) continue;
    const int32_t distance = std::abs(other.value - card.value);
    if (distance == 1) ++neighbours;
    if (distance == 2) ++gaps;
  }
  const auto partners = std::count(setColours.begin(), setColours.end(), true);
  return _weights.setPartner * static_cast<double>(partners) + _weights.runNeighbour * neighbours +
         _weights.runGap * gaps + _weights.cardValue * card.value;
}

double StrongPlanner::Exposure(const std::vector<Card>& groupCards, int32_t jokersPlaced) const {
  if (IsFull(groupCards)) return 0;  // full groups leave the table at the end of the turn
  return (IsOpenSet(groupCards) ? _weights.openSet : 0) + _weights.jokerOnTable * jokersPlaced;
}

double StrongPlanner::GoingOutAward() const {
  double cards = 0;
  for (int32_t seat = 0; seat < _view.Players(); ++seat) {
    if (seat != _view.seat) cards += _view.handSizes[static_cast<std::size_t>(seat)];
  }
  constexpr double kRoundEnd = 50;
  return kRoundEnd + _weights.outHandFactor * cards * _unseen.MeanPoints();
}

void StrongPlanner::LayOutGreedily(PlanTable& table) const {
  // Laying out earns points now and brings going out nearer, so every card is laid where it
  // earns something; only a joker is weighed against keeping it for a better use.
  const auto jokerKept = [&](const Card& card) { return card.IsJoker() ? _weights.jokerKeep : 0.0; };
  for (;;) {
    const auto& hand = table.Hand();
    const auto melds = MeldsInHand(hand);
    std::optional<Candidate> best;
    double bestGain = 0;
    ForEachCandidate(table, melds, [&](const Candidate& c) {
      double gain = 0;
      if (c.kind == PlannedMove::Kind::SwapJoker) {
        gain = 20 + _weights.jokerKeep + _weights.jokerOnTable;
      } else if (c.kind == PlannedMove::Kind::AddToGroup) {
        const CardGroup& group = table.Groups()[c.groupIndex];
        const Card& card = hand[c.handIndex];
        CardGroup grown = group;
        grown.AddCard(c.end, card);
        gain = PlanTable::AddPoints(group, card) - jokerKept(card) - Exposure(grown.cards, card.IsJoker() ? 1 : 0) +
               Exposure(group.cards, 0);
        if (card.IsJoker() && SwapFollows(grown, hand)) gain += 20 + _weights.jokerOnTable;
      } else {
        double kept = 0;
        int32_t jokers = 0;
        for (const Card& card : c.meld) {
          kept += jokerKept(card);
          jokers += card.IsJoker() ? 1 : 0;
        }
        gain = PlanTable::MeldPoints(c.meld) - kept - Exposure(c.meld, jokers);
      }
      if (gain > bestGain) {
        bestGain = gain;
        best = c;
      }
    });
    if (!best) return;
    Apply(table, *best);
  }
}

std::optional<PlanTable> StrongPlanner::FindGoingOut(const PlanTable& start) const {
  int32_t nodes = 0;
  std::optional<PlanTable> found;
  const std::function<void(const PlanTable&)> search = [&](const PlanTable& table) {
    if (found || ++nodes > kGoingOutSearchNodes) return;
    if (table.Hand().size() <= 1) {
      found = table;
      return;
    }
    ForEachCandidate(table, MeldsInHand(table.Hand()), [&](const Candidate& c) {
      if (found || nodes > kGoingOutSearchNodes) return;
      PlanTable next = table;
      Apply(next, c);
      search(next);
    });
  };
  search(start);
  return found;
}

Card StrongPlanner::ChooseDiscard(const PlanTable& table) const {
  const auto& hand = table.Hand();
  const auto next = static_cast<std::size_t>(_view.NextSeat());
  const bool nextCanGoOut = _view.handSizes[next] <= 2;
  std::size_t best = 0;
  double bestKept = 0;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    const std::vector<Card> rest = Without(hand, i);
    double kept = 0;
    for (const Card& card : rest) kept += KeepValue(card, rest);
    if (FitsTable(hand[i], table.Groups())) kept -= nextCanGoOut ? _weights.feedNextGoingOut : _weights.feedNext;
    if (i == 0 || kept > bestKept) {
      best = i;
      bestKept = kept;
    }
  }
  return hand[best];
}

double StrongPlanner::Valuation(const PlanTable& table, const std::optional<Card>& discard) const {
  if (table.Hand().size() <= 1) return table.Points() + GoingOutAward();
  const std::vector<Card> rest = Without(table.Hand(), std::vector<Card>{*discard});
  double kept = 0;
  for (const Card& card : rest) kept += KeepValue(card, rest);
  return table.Points() + _weights.keptInDraw * kept;
}

TurnPlan StrongPlanner::Plan(std::vector<Card> hand, bool searchGoingOut) const {
  const PlanTable start(std::move(hand), _view.groups);
  PlanTable table = start;
  LayOutGreedily(table);
  if (searchGoingOut && table.Hand().size() > 1 && start.Hand().size() <= kGoingOutSearchHand) {
    if (auto out = FindGoingOut(start)) table = std::move(*out);
  }
  TurnPlan plan;
  plan.moves = table.Moves();
  if (!table.Hand().empty()) plan.discard = ChooseDiscard(table);
  plan.value = Valuation(table, plan.discard);
  return plan;
}

TurnPlan StrongPlanner::PlanTurn() const { return Plan(_view.hand, true); }

StrongPlanner::Pile StrongPlanner::ChooseDraw() const {
  if (_view.discardPile.empty()) return Pile::Stock;
  std::vector<Card> withTop = _view.hand;
  withTop.push_back(_view.discardPile.back());
  const double discardPileValue = Plan(withTop, false).value;

  double stockValue = 0;
  int32_t drawn = 0;
  int32_t fakeId = -1;
  _unseen.ForEachKind([&](const Card& kind, int32_t count) {
    std::vector<Card> withCard = _view.hand;
    withCard.push_back(Card{fakeId--, kind.value, kind.color});
    stockValue += Plan(std::move(withCard), false).value * count;
    drawn += count;
  });
  if (drawn == 0) return Pile::DiscardPile;
  stockValue /= drawn;
  return discardPileValue > stockValue ? Pile::DiscardPile : Pile::Stock;
}

}  // namespace rummy
