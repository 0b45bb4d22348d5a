// Small game states for the computer's tests: a two-player table with player 1 (the computer)
// on turn, hands and piles written as short card texts ("R5 G7 J": red five, green seven,
// joker) so that a test shows the position it plays.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/GameState.h"
#include "tests/rules/CardNotation.h"

namespace rummy::testing {

using core::Card;
using core::GameState;

class TestTable {
 public:
  TestTable() {
    state.players.resize(2);
    state.playerOnTurn = 1;
    state.firstPointsCollected = true;
    // The local player holds cards, or an empty hand would count as gone out.
    state.players[0].cards = Cards("Y1 Y2 Y3");
  }

  // Cards with fresh ids from "R5 G12 J" (colour initial and value, J for a joker).
  std::vector<Card> Cards(std::string_view text) {
    std::vector<Card> cards;
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) cards.push_back(Make(word));
    return cards;
  }

  TestTable& Hand(std::string_view text) {
    state.CurrentPlayer().cards = Cards(text);
    return *this;
  }
  // The top card is the last one written.
  TestTable& DiscardPile(std::string_view text) {
    state.discardedCards = Cards(text);
    return *this;
  }
  TestTable& Stock(std::string_view text) {
    state.cardStock = Cards(text);
    return *this;
  }
  TestTable& Group(std::string_view text) {
    state.groups.push_back(core::CardGroup{state.NextId(), Cards(text)});
    return *this;
  }

  GameState state;

 private:
  Card Make(const std::string& word) { return core::testing::ParseCard(word, state.NextId()); }
};

// "R5 G7 J" for a list of cards, so that failures show the cards.
inline std::string Text(const std::vector<Card>& cards) { return core::testing::Notation(cards); }

}  // namespace rummy::testing
