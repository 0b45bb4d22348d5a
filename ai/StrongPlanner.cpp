#include "ai/StrongPlanner.h"

#include <algorithm>
#include <array>
#include <cstdlib>  // std::abs
#include <functional>
#include <unordered_set>

#include "ai/GroupFit.h"
#include "ai/Melds.h"
#include "rules/EarnedPoints.h"

namespace rummy {

using core::Card;
using core::CardGroup;
using AddType = CardGroup::AddType;

// One move of the turn that the planner may choose, by its places in the plan's hand and
// groups: a joker swap, an addition (LayAtFront or LayAtEnd, as `end` says) or a new group.
struct CandidateMove {
  core::Move::Kind kind = core::Move::Kind::LayAtEnd;
  std::size_t handIndex = 0;
  std::size_t groupIndex = 0;
  AddType end = AddType::Append;
  int32_t jokerIndex = -1;
  const std::vector<Card>* meld = nullptr;  // for a new group
};

namespace {

// Going out is searched for only in small hands, and within a bounded number of tried moves,
// so that a turn stays within a few milliseconds.
constexpr std::size_t kGoingOutSearchHand = 9;
constexpr int32_t kGoingOutSearchNodes = 600;
// The ways of completing the short groups of a table are few; the bound only guards a hand
// of many jokers.
constexpr int32_t kCompletionSearchNodes = 200;

int32_t Award(core::EarnedPoints::Reason reason) { return core::EarnedPoints::POINTS_4_REASON.at(reason); }
const int32_t kSwapPoints = Award(core::EarnedPoints::Reason::JOKER_SWAP);
const int32_t kRoundEndPoints = Award(core::EarnedPoints::Reason::ROUND_END);

bool IsOpenSet(const std::vector<Card>& cards) { return cards.size() == 3 && CardGroup::IsSet(cards); }


bool IsShort(const CardGroup& group) { return !group.IsGroupValid(); }

bool HasShortGroup(const PlanTable& table) {
  return std::any_of(table.Groups().begin(), table.Groups().end(), IsShort);
}

// A card of the hand other than a joker may go to that end of the group.
bool CardFitsEnd(const CardGroup& group, const std::vector<Card>& hand, AddType end) {
  return std::any_of(hand.begin(), hand.end(), [&](const Card& card) {
    if (card.IsJoker()) return false;
    const AddType fit = FitOf(group, card);
    return fit == end || fit == AddType::Both;
  });
}

int32_t JokersIn(const std::vector<Card>& cards) {
  return static_cast<int32_t>(std::count_if(cards.begin(), cards.end(), [](const Card& c) { return c.IsJoker(); }));
}

// The cards of a hand other than jokers, counted by colour and value, so that what lies around
// a card in the hand is looked up instead of searched for. Values are padded by two each side.
class HandCounts {
 public:
  explicit HandCounts(const std::vector<Card>& hand) {
    for (const Card& card : hand) Change(card, 1);
  }
  void Change(const Card& card, int32_t by) {
    if (!card.IsJoker()) _counts[static_cast<std::size_t>(card.color)][Slot(card.value)] += by;
  }
  int32_t At(std::size_t colour, int32_t value) const { return _counts[colour][Slot(value)]; }

  static constexpr std::size_t kColours = 5;  // the joker's colour too, as Card::Color counts them

 private:
  static std::size_t Slot(int32_t value) { return static_cast<std::size_t>(value + 2); }
  std::array<std::array<int32_t, 12 + 5>, kColours> _counts{};
};

// The ends of a group at which a card may be added: none, one, or both ends of a run for a
// joker. The ends of a set are alike, so a set is given one.
struct Ends {
  std::array<AddType, 2> ends{};
  std::size_t count = 0;
};

Ends EndsFor(const CardGroup& group, const Card& card) {
  switch (FitOf(group, card)) {
    case AddType::Prepend: return {{AddType::Prepend}, 1};
    case AddType::Append: return {{AddType::Append}, 1};
    case AddType::Both:
      if (card.IsJoker() && CardGroup::IsRun(group.cards)) return {{AddType::Append, AddType::Prepend}, 2};
      return {{AddType::Append}, 1};
    case AddType::None: break;
  }
  return {};
}

bool FitsTable(const Card& card, const std::vector<CardGroup>& groups) {
  for (const CardGroup& group : groups) {
    if (FitOf(group, card) != AddType::None) return true;
    if (!card.IsJoker() && JokerFor(group, card) >= 0) return true;
  }
  return false;
}

// For each card of the hand, in its order: whether it fits the table (FitsTable).
std::vector<bool> HandFits(const PlanTable& table) {
  std::vector<bool> fits;
  for (const Card& card : table.Hand()) fits.push_back(FitsTable(card, table.Groups()));
  return fits;
}

// A card of the hand can take the place of a joker of `group`: a joker laid there comes back
// at once with the points of a swap.
bool SwapFollows(const CardGroup& group, const std::vector<Card>& hand) {
  for (const Card& card : hand) {
    if (!card.IsJoker() && JokerFor(group, card) >= 0) return true;
  }
  return false;
}

uint64_t Mix(uint64_t x) {  // splitmix64's finaliser
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The same for two tables with the same hand and the same groups, in whatever order.
uint64_t TableKey(const PlanTable& table) {
  uint64_t key = 0;
  for (const Card& card : table.Hand()) key += Mix(static_cast<uint64_t>(card.id));
  for (const CardGroup& group : table.Groups()) {
    uint64_t cards = 0;
    for (const Card& card : group.cards) cards = Mix(cards ^ static_cast<uint64_t>(card.id));
    key += Mix(cards ^ 0x5bd1e995ull);
  }
  return key;
}

// A card's worth for later turns in a hand counted by `counts`: the other colours of its
// value, its neighbours and gaps in its colour (the card itself is none of them), its value.
double KeepValue(const StrongWeights& weights, const Card& card, const HandCounts& counts) {
  if (card.IsJoker()) return weights.jokerKeep;
  const auto colour = static_cast<std::size_t>(card.color);
  std::ptrdiff_t partners = 0;
  for (std::size_t other = 0; other < HandCounts::kColours; ++other) {
    if (other != colour && counts.At(other, card.value) > 0) ++partners;
  }
  const int32_t neighbours = counts.At(colour, card.value - 1) + counts.At(colour, card.value + 1);
  const int32_t gaps = counts.At(colour, card.value - 2) + counts.At(colour, card.value + 2);
  return weights.setPartner * static_cast<double>(partners) + weights.runNeighbour * neighbours +
         weights.runGap * gaps + weights.cardValue * card.value;
}

// Whether taking `gone` out of the hand changes what `card` is worth: a card of the same value
// in another colour, or of the same colour one or two values away.
bool Touches(const Card& gone, const Card& card) {
  if (gone.IsJoker() || card.IsJoker()) return false;
  if (gone.color != card.color) return gone.value == card.value;
  const int32_t distance = std::abs(gone.value - card.value);
  return distance == 1 || distance == 2;
}

// What the cards of a hand are worth for later turns when one of them is discarded, for every
// discard: of the hand itself, or of the hand with one card more, as ChooseDraw tries one
// drawn card after another. Each sum runs in the hand's order, the drawn card last.
class KeptWorth {
 public:
  KeptWorth(const StrongWeights& weights, std::vector<Card> hand)
      : _weights(weights), _hand(std::move(hand)), _counts(_hand), _n(_hand.size()) {
    for (const Card& card : _hand) _alone.push_back(KeepValue(_weights, card, _counts));
    _without.resize(_n * _n);
    HandCounts counts = _counts;
    for (std::size_t i = 0; i < _n; ++i) {
      counts.Change(_hand[i], -1);
      for (std::size_t j = 0; j < _n; ++j) {
        _without[i * _n + j] = Touches(_hand[i], _hand[j]) ? KeepValue(_weights, _hand[j], counts) : _alone[j];
      }
      counts.Change(_hand[i], 1);
    }
  }

  // Element i: the worth of the hand but its card at i.
  std::vector<double> WithoutEach() const {
    std::vector<double> kept;
    for (std::size_t i = 0; i < _n; ++i) {
      double sum = 0;
      for (std::size_t j = 0; j < _n; ++j) {
        if (j != i) sum += _without[i * _n + j];
      }
      kept.push_back(sum);
    }
    return kept;
  }

  // The same into `kept` for the hand with `drawn` as its last card; the last element leaves
  // out `drawn`.
  void WithoutEachWith(const Card& drawn, std::vector<double>& kept) const {
    // The cards whose worth `drawn` changes, bit j for the card at j; past 64 cards, all.
    uint64_t touched = _n > 64 ? ~uint64_t{0} : 0;
    for (std::size_t j = 0; j < _n && j < 64; ++j) {
      if (Touches(drawn, _hand[j])) touched |= uint64_t{1} << j;
    }
    const auto isTouched = [touched](std::size_t j) { return j >= 64 || ((touched >> j) & 1) != 0; };
    HandCounts counts = _counts;
    counts.Change(drawn, 1);
    kept.clear();
    for (std::size_t i = 0; i < _n; ++i) {
      counts.Change(_hand[i], -1);
      double sum = 0;
      for (std::size_t j = 0; j < _n; ++j) {
        if (j != i) sum += isTouched(j) ? KeepValue(_weights, _hand[j], counts) : _without[i * _n + j];
      }
      sum += KeepValue(_weights, drawn, counts);
      kept.push_back(sum);
      counts.Change(_hand[i], 1);
    }
    double sum = 0;
    for (const double alone : _alone) sum += alone;
    kept.push_back(sum);
  }

 private:
  const StrongWeights& _weights;
  std::vector<Card> _hand;
  HandCounts _counts;
  std::size_t _n;
  std::vector<double> _alone;    // each card's worth in the whole hand
  std::vector<double> _without;  // [i * n + j]: card j's worth in the hand but card i
};

void Apply(PlanTable& table, const CandidateMove& candidate) {
  switch (candidate.kind) {
    case core::Move::Kind::SwapJoker: table.SwapJoker(candidate.handIndex, candidate.groupIndex, candidate.jokerIndex); break;
    case core::Move::Kind::NewGroup: table.LayMeld(*candidate.meld); break;
    default: table.Add(candidate.handIndex, candidate.groupIndex, candidate.end); break;
  }
}

}  // namespace

StrongPlanner::StrongPlanner(const TableView& view, StrongWeights weights, JokerLays jokerLays)
    : _view(view), _weights(weights), _jokerLays(jokerLays), _unseen(view.Unseen()) {}

// Every move the table allows: joker swaps, additions to the groups, new groups from `melds`.
template <class Visit>
void StrongPlanner::ForEachCandidate(const PlanTable& table, const std::vector<std::vector<Card>>& melds,
                                     Visit&& visit, const Card* only) const {
  const auto& hand = table.Hand();
  const auto& groups = table.Groups();
  for (std::size_t h = 0; h < hand.size(); ++h) {
    const bool ownMove = !only || hand[h] == *only;
    if (!ownMove && !hand[h].IsJoker()) continue;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // Another joker's lay changes only where `only` may then take the joker's place.
      if (!ownMove && (only->IsJoker() || !MayFit(groups[g], *only))) continue;
      if (!hand[h].IsJoker()) {
        const int32_t jokerIndex = JokerFor(groups[g], hand[h]);
        if (jokerIndex >= 0) visit(CandidateMove{core::Move::Kind::SwapJoker, h, g, AddType::None, jokerIndex});
      }
      const Ends ends = EndsFor(groups[g], hand[h]);
      for (std::size_t e = 0; e < ends.count; ++e) {
        const AddType end = ends.ends[e];
        if (hand[h].IsJoker() && _jokerLays == JokerLays::WhereNoCardFits && CardFitsEnd(groups[g], hand, end))
          continue;
        visit(CandidateMove{core::Move::Lay(0, 0, end).kind, h, g, end, -1});
      }
    }
  }
  if (!table.CanBeginGroup()) return;
  for (const auto& meld : melds) visit(CandidateMove{core::Move::Kind::NewGroup, 0, 0, AddType::Append, -1, &meld});
}


double StrongPlanner::Exposure(const std::vector<Card>& groupCards, int32_t jokersPlaced) const {
  if (PlanTable::IsFull(groupCards)) return 0;  // full groups leave the table at the end of the turn
  return (IsOpenSet(groupCards) ? _weights.openSet : 0) + _weights.jokerOnTable * jokersPlaced;
}

double StrongPlanner::GoingOutAward() const {
  double cards = 0;
  for (int32_t seat = 0; seat < _view.Players(); ++seat) {
    if (seat != _view.seat) cards += _view.handSizes[static_cast<std::size_t>(seat)];
  }
  // The others' hands are valued at the mean of the cards not yet seen.
  return kRoundEndPoints + cards * _unseen.MeanPoints();
}

double StrongPlanner::Gain(const PlanTable& table, const CandidateMove& c) const {
  const auto& hand = table.Hand();
  switch (c.kind) {
    case core::Move::Kind::SwapJoker:
      return kSwapPoints + _weights.jokerKeep + _weights.jokerOnTable;
    case core::Move::Kind::NewGroup: {
      const int32_t jokers = JokersIn(*c.meld);
      return PlanTable::MeldPoints(*c.meld) - _weights.jokerKeep * jokers - Exposure(*c.meld, jokers);
    }
    default: {
      const CardGroup& group = table.Groups()[c.groupIndex];
      const Card& card = hand[c.handIndex];
      // Groups on the table hold three cards or more, so a grown group is no open set.
      double gain = PlanTable::AddPoints(group, card) + Exposure(group.cards, 0);
      if (!card.IsJoker()) return gain;
      CardGroup& grown = _grown;
      grown = group;
      grown.AddCard(c.end, card);
      gain -= _weights.jokerKeep + (grown.IsGroupFull() ? 0 : _weights.jokerOnTable);
      // A joker laid where a hand card can take its place comes back at once: the lay-out
      // and the swap both earn points, and the joker is kept.
      if (SwapFollows(grown, hand)) gain += kSwapPoints + _weights.jokerKeep + _weights.jokerOnTable;
      return gain;
    }
  }
}

std::optional<CandidateMove> StrongPlanner::BestMove(const PlanTable& table, const Card* added,
                                                     std::vector<std::vector<Card>>& melds) const {
  // A table laid out greedily holds no earning move, and one card more changes that only for
  // the moves of that card, the melds it is part of and the jokers' lays where the card may
  // take the joker's place at once (which makes them earn the swap): nothing else is looked at.
  melds = MeldsInHand(table.Hand(), added);
  std::optional<CandidateMove> best;
  double bestGain = 0;
  ForEachCandidate(
      table, melds,
      [&](const CandidateMove& c) {
        const double gain = Gain(table, c);
        if (gain > bestGain) {
          bestGain = gain;
          best = c;
        }
      },
      added);
  return best;
}

void StrongPlanner::LayOutGreedily(PlanTable& table, const Card* added) const {
  // Laying out earns points now and brings going out nearer, so every card is laid where it
  // earns something; only a joker is weighed against keeping it for a better use.
  std::vector<std::vector<Card>> melds;
  while (const auto best = BestMove(table, added, melds)) {
    Apply(table, *best);
    added = nullptr;  // the move changes what every card can do
  }
}

std::optional<PlanTable> StrongPlanner::FindGoingOut(const PlanTable& start) const {
  int32_t nodes = 0;
  std::optional<PlanTable> found;
  // Moves in another order often lead to the same table: each is searched once.
  std::unordered_set<uint64_t> seen;
  const std::function<void(const PlanTable&)> search = [&](const PlanTable& table) {
    if (found || ++nodes > kGoingOutSearchNodes || !seen.insert(TableKey(table)).second) return;
    if (table.Hand().size() <= 1) {  // the last card, if any, is the discard
      found = table;
      return;
    }
    const auto melds = MeldsInHand(table.Hand());
    ForEachCandidate(table, melds, [&](const CandidateMove& c) {
      if (found || nodes > kGoingOutSearchNodes) return;
      PlanTable next = table;
      Apply(next, c);
      search(next);
    });
  };
  search(start);
  return found;
}

StrongPlanner::Discard StrongPlanner::ChooseDiscard(const PlanTable& table, const HandFacts& facts) const {
  const auto& hand = table.Hand();
  const auto next = static_cast<std::size_t>(_view.NextSeat());
  const bool nextCanGoOut = _view.handSizes[next] <= 2;
  const std::vector<double>& keptWithout = facts.keptWithout;
  std::size_t best = 0;
  double bestKept = 0;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    double kept = keptWithout[i];
    // The next player may take the card from the pile and lay it out, or go out with it.
    if (facts.fits[i]) kept -= nextCanGoOut ? _weights.feedNextGoingOut : _weights.feedNext;
    if (i == 0 || kept > bestKept) {
      best = i;
      bestKept = kept;
    }
  }
  return {hand[best], keptWithout[best]};
}

TurnPlan StrongPlanner::Finish(const PlanTable& table, const HandFacts* known) const {
  TurnPlan plan;
  plan.moves = table.Moves();
  if (table.Hand().size() <= 1) {
    if (!table.Hand().empty()) plan.discard = table.Hand().front();
    plan.value = table.Points() + GoingOutAward();
    return plan;
  }
  const Discard discard =
      ChooseDiscard(table, known ? *known : HandFacts{HandFits(table), KeptWorth(_weights, table.Hand()).WithoutEach()});
  plan.discard = discard.card;
  plan.value = table.Points() + _weights.keptInDraw * discard.kept;
  return plan;
}

PlanTable StrongPlanner::GreedyTable(std::vector<Card> hand) const {
  PlanTable table(std::move(hand), _view.groups);
  LayOutGreedily(table);
  return table;
}

TurnPlan StrongPlanner::PlanFrom(const PlanTable& start) const {
  PlanTable table = start;
  LayOutGreedily(table);
  if (table.Hand().size() > 1 && start.Hand().size() <= kGoingOutSearchHand) {
    if (auto out = FindGoingOut(start)) table = std::move(*out);
  }
  return Finish(table);
}

TurnPlan StrongPlanner::PlanCompletingGroups(const PlanTable& start) const {
  // Only cards laid onto the short groups complete them, and joker swaps, which may bring the
  // joker they need into the hand. Each complete table reached is planned on to the turn's end.
  std::optional<TurnPlan> best;
  int32_t nodes = 0;
  std::unordered_set<uint64_t> seen;
  const std::vector<std::vector<Card>> noMelds;
  const std::function<void(const PlanTable&)> search = [&](const PlanTable& table) {
    if (++nodes > kCompletionSearchNodes || !seen.insert(TableKey(table)).second) return;
    if (!HasShortGroup(table)) {
      TurnPlan plan = PlanFrom(table);
      if (!best || plan.value > best->value) best = std::move(plan);
      return;
    }
    ForEachCandidate(table, noMelds, [&](const CandidateMove& c) {
      if (c.kind != core::Move::Kind::SwapJoker && !IsShort(table.Groups()[c.groupIndex])) return;
      PlanTable next = table;
      Apply(next, c);
      search(next);
    });
  };
  search(start);
  if (best) return *best;
  TurnPlan stuck;
  stuck.canEnd = false;
  return stuck;
}

TurnPlan StrongPlanner::PlanTurn() const {
  const PlanTable start(_view.hand, _view.groups);
  return HasShortGroup(start) ? PlanCompletingGroups(start) : PlanFrom(start);
}

StrongPlanner::Pile StrongPlanner::ChooseDraw() const {
  if (_view.discardPile.empty()) return Pile::Stock;
  if (_unseen.Total() == 0) return Pile::DiscardPile;  // no card is left unseen to hope for
  // Each drawn card is weighed by what it adds to the hand's own plan: the moves it makes
  // possible once the hand has laid out what it can without it.
  // The plan with the card is tried on a copy only when the card makes a move that earns.
  PlanTable withCard = GreedyTable(_view.hand);
  HandFacts facts{HandFits(withCard), {}};
  const KeptWorth worth(_weights, withCard.Hand());
  std::vector<std::vector<Card>> melds;
  const auto valueWith = [&](const Card& card) {
    withCard.TakeIntoHand(card);
    double value = 0;
    if (const auto first = BestMove(withCard, &card, melds)) {
      PlanTable table = withCard;
      Apply(table, *first);
      LayOutGreedily(table);
      value = Finish(table).value;
    } else {
      // The groups are the plan's, and so is what fits them.
      facts.fits.push_back(FitsTable(card, withCard.Groups()));
      worth.WithoutEachWith(card, facts.keptWithout);
      value = Finish(withCard, &facts).value;
      facts.fits.pop_back();
    }
    withCard.DropLastTaken();
    return value;
  };
  const double discardPileValue = valueWith(_view.discardPile.back());
  double stockValue = 0;
  int32_t fakeId = -1;  // the unseen cards have no ids; these match no card of the game
  _unseen.ForEachKind([&](const Card& kind, int32_t count) {
    stockValue += valueWith(Card{fakeId--, kind.value, kind.color}) * count;
  });
  stockValue /= _unseen.Total();
  return discardPileValue > stockValue ? Pile::DiscardPile : Pile::Stock;
}

}  // namespace rummy
