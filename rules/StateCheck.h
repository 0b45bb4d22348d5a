// The whole-state check of a game: every card in exactly one place and the number of cards.
// rummy-sim runs it on every state it plays, and a saved game must pass it before it is
// offered for resuming.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rules/GameState.h"

namespace rummy::core {

// A new game's stock: values 1 to 12 in four colours, four of each, and 8 jokers.
inline constexpr std::size_t kCardsInNewGame = 200;

// The cards of the game in all their places: hands, groups, stock, discard and dispensed piles.
std::size_t CountCards(const GameState& state);

// The rules' own consistency check, every card in exactly one place (groups included) and the
// number of cards, as readable texts; none means all is well.
std::vector<std::string> CheckState(const GameState& state, std::size_t cardsInGame = kCardsInNewGame);

}  // namespace rummy::core
