// Whole-state checks shared by the rules tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/IOUtils.h"
#include "rules/GameState.h"
#include "rules/SavedForm.h"

namespace rummy::core::testing {

// Every card of the state, wherever it lies: hands, groups and the three piles.
inline std::vector<Card> AllCards(const GameState& state) {
  std::vector<Card> all;
  for (const Player& player : state.players) all.insert(all.end(), player.cards.begin(), player.cards.end());
  for (const CardGroup& group : state.groups) all.insert(all.end(), group.cards.begin(), group.cards.end());
  for (const auto* pile : {&state.cardStock, &state.discardedCards, &state.dispensedCards}) {
    all.insert(all.end(), pile->begin(), pile->end());
  }
  return all;
}

// Each card id in exactly one place, and `expectedCount` cards in all.
inline ::testing::AssertionResult EveryCardOnce(const GameState& state, std::size_t expectedCount) {
  const auto all = AllCards(state);
  std::map<int32_t, int> seen;
  for (const Card& card : all) {
    if (++seen[card.id] > 1) return ::testing::AssertionFailure() << "card twice: " << card.ToString();
  }
  if (all.size() != expectedCount) {
    return ::testing::AssertionFailure() << all.size() << " cards instead of " << expectedCount;
  }
  return ::testing::AssertionSuccess();
}

// Two states are equal in every saved field (the generator included) exactly when their saved
// forms are equal byte for byte.
inline std::vector<uint8_t> SavedBytes(const GameState& state) {
  return zolb::core::IOUtils::Serialize(state);
}

}  // namespace rummy::core::testing
