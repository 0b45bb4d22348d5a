// The checks rummy-sim runs on every state and on every chain of a computer turn. Each check
// returns the problems it found as readable texts; none means all is well.
#pragma once

#include <string>
#include <vector>

#include "ai/ComputerTurn.h"
#include "rules/GameState.h"
#include "rules/StateCheck.h"

namespace rummy::sim {

// Rummy-sim grants no bonus jokers, so a game holds exactly the cards of the new stock.
inline constexpr std::size_t kCardsInGame = core::kCardsInNewGame;

using core::CheckState;
using core::CountCards;

// The contract of a computer turn: `before` is the state handed to the search, `given` the
// same object afterwards. The given state changed only in its generator and is the first
// state; each state follows from the one before by its move, which the rules allow there,
// the draw first; the last state follows the discard that clears the full groups, or has the
// mover as round winner.
std::vector<std::string> CheckChain(const core::GameState& before, const core::GameState& given,
                                    const ComputerTurn& turn);

}  // namespace rummy::sim
