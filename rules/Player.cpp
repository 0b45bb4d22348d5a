/*
 * Adds up the finished rounds, giving 0 when there are none, and copies a player by assignment, so
 * a reused target can keep its vectors' capacity.
 */
#include "rules/Player.h"

#include <numeric>

namespace rummy::core {

int32_t Player::RoundPointsSum() const {
  return std::accumulate(roundPoints.begin(), roundPoints.end(), int32_t{0});
}

Player Player::Clone() const {
  Player copy;
  CloneInto(copy);
  return copy;
}

void Player::CloneInto(Player& copy) const {
  copy.name = name;
  copy.cards = cards;
  copy.roundPoints = roundPoints;
  copy.playedCardsInCurrentTurn = 0;
  copy.points = points;
}

}  // namespace rummy::core
