#include "ai/Melds.h"

#include <algorithm>
#include <array>

#include "rules/GameState.h"

namespace rummy {

using core::Card;

namespace {

constexpr int32_t kValues = 12;
constexpr int32_t kColours = 4;
constexpr std::size_t kMinMeld = 3;
constexpr std::size_t kFullSet = 4;

// One card of each colour and value, the first the hand holds (none: null).
using Grid = std::array<std::array<const Card*, kValues + 1>, kColours + 1>;

// The melds asked for: every one, or those that hold one card. A card other than a joker can lie
// only in the sets of its value and the runs of its colour that reach it, so the others are
// not even written out.
struct Wanted {
  const Card* holding = nullptr;

  bool MayHoldSetOf(int32_t value) const { return !Fixed() || holding->value == value; }
  bool MayHoldRunOf(int32_t colour) const { return !Fixed() || static_cast<int32_t>(holding->color) == colour; }
  // A run from `low` up to `high`, or from `low` up to any value when `high` is none.
  bool MayHoldRun(int32_t low, int32_t high = kValues) const {
    return !Fixed() || (low <= holding->value && holding->value <= high);
  }
  bool Keeps(const std::vector<Card>& meld) const {
    return !holding || std::find(meld.begin(), meld.end(), *holding) != meld.end();
  }

 private:
  bool Fixed() const { return holding && !holding->IsJoker(); }
};

void AddSets(const Grid& grid, const std::vector<Card>& jokers, const Wanted& wanted,
             std::vector<std::vector<Card>>& melds) {
  for (int32_t value = 1; value <= kValues; ++value) {
    if (!wanted.MayHoldSetOf(value)) continue;
    std::array<Card, kColours> cards{};
    std::size_t count = 0;
    for (int32_t colour = 1; colour <= kColours; ++colour) {
      if (grid[colour][value]) cards[count++] = *grid[colour][value];
    }
    if (count == 0) continue;
    const std::size_t fewest = count >= kMinMeld ? 0 : kMinMeld - count;
    const std::size_t most = std::min(jokers.size(), kFullSet - count);
    for (std::size_t used = fewest; used <= most; ++used) {
      std::vector<Card> meld;
      meld.reserve(count + used);
      meld.insert(meld.end(), cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(count));
      meld.insert(meld.end(), jokers.begin(), jokers.begin() + static_cast<std::ptrdiff_t>(used));
      if (wanted.Keeps(meld)) melds.push_back(std::move(meld));
    }
  }
}

void AddRuns(const Grid& grid, const std::vector<Card>& jokers, const Wanted& wanted,
             std::vector<std::vector<Card>>& melds) {
  for (int32_t colour = 1; colour <= kColours; ++colour) {
    if (!wanted.MayHoldRunOf(colour)) continue;
    for (int32_t low = 1; low <= kValues && wanted.MayHoldRun(low); ++low) {
      std::size_t missing = 0;
      bool anyCard = false;
      for (int32_t high = low; high <= kValues; ++high) {
        if (grid[colour][high]) {
          anyCard = true;
        } else if (++missing > jokers.size()) {
          break;
        }
        if (high - low + 1 < static_cast<int32_t>(kMinMeld) || !anyCard || !wanted.MayHoldRun(low, high)) continue;
        std::vector<Card> meld;
        meld.reserve(static_cast<std::size_t>(high - low + 1));
        std::size_t joker = 0;
        for (int32_t value = low; value <= high; ++value) {
          meld.push_back(grid[colour][value] ? *grid[colour][value] : jokers[joker++]);
        }
        if (wanted.Keeps(meld)) melds.push_back(std::move(meld));
      }
    }
  }
}

// A meld of three cards or more needs, beside a card other than a joker, a card of its colour
// or value, or two jokers.
bool MayBeInAMeld(const std::vector<Card>& hand, const Card& card) {
  if (card.IsJoker()) return true;
  int32_t jokers = 0;
  for (const Card& other : hand) {
    if (other.IsJoker()) {
      if (++jokers == 2) return true;
    } else if (other != card && (other.color == card.color || other.value == card.value)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::vector<Card>> MeldsInHand(const std::vector<Card>& hand, const Card* holding) {
  if (holding && !MayBeInAMeld(hand, *holding)) return {};
  Grid grid{};
  std::vector<Card> jokers;
  for (const Card& card : hand) {
    if (card.IsJoker()) {
      jokers.push_back(card);
      continue;
    }
    auto& cell = grid[static_cast<std::size_t>(card.color)][static_cast<std::size_t>(card.value)];
    if (!cell) cell = &card;
  }
  std::vector<std::vector<Card>> melds;
  const Wanted wanted{holding};
  AddSets(grid, jokers, wanted, melds);
  AddRuns(grid, jokers, wanted, melds);
  return melds;
}

std::vector<Card> ArrangedHand(const std::vector<Card>& hand) {
  std::vector<Card> rest = hand;
  std::vector<Card> arranged;
  arranged.reserve(hand.size());
  for (;;) {
    const std::vector<std::vector<Card>> melds = MeldsInHand(rest);
    const auto longest = std::max_element(melds.begin(), melds.end(),
                                          [](const auto& a, const auto& b) { return a.size() < b.size(); });
    if (longest == melds.end()) break;
    for (const Card& card : *longest) {
      const auto at = std::find_if(rest.begin(), rest.end(), [&card](const Card& c) { return c.id == card.id; });
      rest.erase(at);
      arranged.push_back(card);
    }
  }
  core::GameState::GroupCardsByColor(rest);
  arranged.insert(arranged.end(), rest.begin(), rest.end());
  return arranged;
}

}  // namespace rummy
