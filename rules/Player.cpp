#include "rules/Player.h"

#include <numeric>

namespace rummy::core {

int32_t Player::RoundPointsSum() const {
  return std::accumulate(roundPoints.begin(), roundPoints.end(), int32_t{0});
}

Player Player::Clone() const {
  Player copy;
  copy.name = name;
  copy.cards = cards;
  copy.roundPoints = roundPoints;
  copy.points = points;
  return copy;
}

}  // namespace rummy::core
