#include "ai/Melds.h"

#include <algorithm>
#include <array>
#include <optional>

#include "rules/GameState.h"

namespace rummy {

using core::Card;

namespace {

constexpr int32_t kValues = 12;
constexpr int32_t kColours = 4;
constexpr std::size_t kMinMeld = 3;
constexpr std::size_t kFullSet = 4;

// One card of each colour and value, the first the hand holds.
using Grid = std::array<std::array<std::optional<Card>, kValues + 1>, kColours + 1>;

void AddSets(const Grid& grid, const std::vector<Card>& jokers, std::vector<std::vector<Card>>& melds) {
  for (int32_t value = 1; value <= kValues; ++value) {
    std::vector<Card> cards;
    for (int32_t colour = 1; colour <= kColours; ++colour) {
      if (grid[colour][value]) cards.push_back(*grid[colour][value]);
    }
    if (cards.empty()) continue;
    const std::size_t fewest = cards.size() >= kMinMeld ? 0 : kMinMeld - cards.size();
    const std::size_t most = std::min(jokers.size(), kFullSet - cards.size());
    for (std::size_t used = fewest; used <= most; ++used) {
      std::vector<Card> meld = cards;
      meld.insert(meld.end(), jokers.begin(), jokers.begin() + static_cast<std::ptrdiff_t>(used));
      melds.push_back(std::move(meld));
    }
  }
}

void AddRuns(const Grid& grid, const std::vector<Card>& jokers, std::vector<std::vector<Card>>& melds) {
  for (int32_t colour = 1; colour <= kColours; ++colour) {
    for (int32_t low = 1; low <= kValues; ++low) {
      std::size_t missing = 0;
      bool anyCard = false;
      for (int32_t high = low; high <= kValues; ++high) {
        if (grid[colour][high]) {
          anyCard = true;
        } else if (++missing > jokers.size()) {
          break;
        }
        if (high - low + 1 < static_cast<int32_t>(kMinMeld) || !anyCard) continue;
        std::vector<Card> meld;
        std::size_t joker = 0;
        for (int32_t value = low; value <= high; ++value) {
          meld.push_back(grid[colour][value] ? *grid[colour][value] : jokers[joker++]);
        }
        melds.push_back(std::move(meld));
      }
    }
  }
}

}  // namespace

std::vector<std::vector<Card>> MeldsInHand(const std::vector<Card>& hand) {
  Grid grid{};
  std::vector<Card> jokers;
  for (const Card& card : hand) {
    if (card.IsJoker()) {
      jokers.push_back(card);
      continue;
    }
    auto& cell = grid[static_cast<std::size_t>(card.color)][static_cast<std::size_t>(card.value)];
    if (!cell) cell = card;
  }
  std::vector<std::vector<Card>> melds;
  AddSets(grid, jokers, melds);
  AddRuns(grid, jokers, melds);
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
