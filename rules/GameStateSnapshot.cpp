// Light copies of a state and its saved form.
#include "rules/GameState.h"
#include "rules/SavedForm.h"

namespace rummy::core {

GameState GameState::Clone() {
  // Seeded before anything else is copied, so that constructing the copy draws nothing
  // from the seed source.
  GameState copy{zolb::core::Random(static_cast<uint64_t>(rnd.Next()))};
  CopyAllButGenerator(copy);
  return copy;
}

void GameState::CloneInto(GameState& copy) {
  copy.rnd = zolb::core::Random(static_cast<uint64_t>(rnd.Next()));
  CopyAllButGenerator(copy);
}

// Assignments, so that a copy made into a used state keeps its lists' storage.
void GameState::CopyAllButGenerator(GameState& copy) const {
  copy._sequence = _sequence;
  copy.players.resize(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) players[i].CloneInto(copy.players[i]);
  copy.roundBeginner = roundBeginner;
  copy.groups = groups;
  copy.cardStock = cardStock;
  copy.discardedCards = discardedCards;
  copy.dispensedCards = dispensedCards;
  copy.currentPlayerHasCardTaken = currentPlayerHasCardTaken;
  copy.firstPointsCollected = firstPointsCollected;
  copy.minFirstPointsNeeded = minFirstPointsNeeded;
  copy.playerOnTurn = playerOnTurn;
  copy.earnedPoints = earnedPoints;
}

void GameState::Serialize(std::ostream& output) const {
  zolb::core::BinaryFormatter::Serialize(output, *this);
}

GameState GameState::Deserialize(std::istream& input) {
  return zolb::core::BinaryFormatter::Deserialize<GameState>(input);
}

}  // namespace rummy::core
