// Light copies of a state and its saved form.
#include "rules/GameState.h"
#include "rules/SavedForm.h"

namespace rummy::core {

GameState GameState::Clone() {
  // Seeded before anything else is copied, so that constructing the copy draws nothing
  // from the seed source.
  GameState copy{zolb::core::Random(static_cast<uint64_t>(rnd.Next()))};
  copy._sequence = _sequence;
  copy.players = zolb::core::CollectionsExtension::DeepClone(players);
  copy.roundBeginner = roundBeginner;
  copy.groups = zolb::core::CollectionsExtension::DeepClone(groups);
  copy.cardStock = cardStock;
  copy.discardedCards = discardedCards;
  copy.dispensedCards = dispensedCards;
  copy.currentPlayerHasCardTaken = currentPlayerHasCardTaken;
  copy.firstPointsCollected = firstPointsCollected;
  copy.minFirstPointsNeeded = minFirstPointsNeeded;
  copy.playerOnTurn = playerOnTurn;
  copy.earnedPoints = earnedPoints;
  return copy;
}

void GameState::Serialize(std::ostream& output) const {
  zolb::core::BinaryFormatter::Serialize(output, *this);
}

GameState GameState::Deserialize(std::istream& input) {
  return zolb::core::BinaryFormatter::Deserialize<GameState>(input);
}

}  // namespace rummy::core
