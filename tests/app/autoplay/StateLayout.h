// A comparable picture of a state's cards, for tests that replay turns move by move.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "rules/GameState.h"
#include "tests/rules/CardNotation.h"

namespace rummy::autoplay::testing {

// The hands (sorted by id), the groups in order, the top of the discard pile and the turn.
inline std::string Layout(const core::GameState& state) {
  std::string text = "on turn " + std::to_string(state.playerOnTurn) +
                     (state.currentPlayerHasCardTaken ? ", card taken" : "") + "\n";
  for (const core::Player& player : state.players) {
    std::vector<core::Card> hand = player.cards;
    std::sort(hand.begin(), hand.end(), [](const core::Card& a, const core::Card& b) { return a.id < b.id; });
    text += "hand: " + core::testing::Notation(hand) + "\n";
  }
  for (const core::CardGroup& group : state.groups)
    text += "group " + std::to_string(group.id) + ": " + core::testing::Notation(group.cards) + "\n";
  if (!state.discardedCards.empty())
    text += "discard top: " + core::testing::Notation({state.discardedCards.back()}) + "\n";
  return text;
}

}  // namespace rummy::autoplay::testing
