// The game program. The window and the table come with the engine; until then this deals a
// demonstration game and prints the table, so the rules can be seen at work.
#include <iostream>
#include <string>

#include "rules/GameState.h"

int main(int argc, char** argv) {
  using rummy::core::GameState;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << "usage: rummy [--headless]\n";
      return 0;
    }
    if (arg != "--headless") {
      std::cerr << "rummy: unknown option " << arg << "\n";
      return 2;
    }
  }
  std::cout << "The game window is not built yet; here is a freshly dealt game of four players.\n";
  GameState state = GameState::NewGameState(4);
  for (std::size_t p = 0; p < state.players.size(); ++p) {
    std::cout << (p == 0 ? "You     " : "Computer") << " " << p << ":";
    for (const auto& card : state.players[p].cards) std::cout << ' ' << card.ToString();
    std::cout << '\n';
  }
  std::cout << "Discard pile: " << state.discardedCards.back().ToString() << ", stock: "
            << state.cardStock.size() << " cards\n";
  return 0;
}
