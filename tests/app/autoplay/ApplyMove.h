// A move carried out on a state by the rule operations, as the table's controls do, and a
// comparable picture of a state's cards, for tests that replay turns move by move.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/autoplay/TurnMoves.h"
#include "rules/GameState.h"
#include "tests/rules/CardNotation.h"

namespace rummy::autoplay::testing {

inline void Apply(const Move& move, core::GameState& state) {
  using AddType = core::CardGroup::AddType;
  switch (move.kind) {
    case Move::Kind::DrawFromStock: state.TakeCardFromStock(0); break;
    case Move::Kind::TakeDiscardTop: state.TakeFromDiscardStock(); break;
    case Move::Kind::NewGroup: state.MoveCardToNewGroup(move.cardId); break;
    case Move::Kind::LayAtFront: state.MoveCardToGroup(move.groupId, move.cardId, AddType::Prepend); break;
    case Move::Kind::LayAtEnd: state.MoveCardToGroup(move.groupId, move.cardId, AddType::Append); break;
    case Move::Kind::SwapForJoker: state.ReplaceJoker(move.cardId, move.groupId, move.jokerIndex); break;
    case Move::Kind::Discard: {
      // A copy: the discard takes the card out of the hand it would refer to.
      for (const core::Card card : state.CurrentPlayer().cards)
        if (card.id == move.cardId) {
          state.CompleteRound(card);
          break;
        }
      // As the search ends a turn: the full groups leave the table.
      state.ClearCompleteGroups();
      break;
    }
  }
}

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
