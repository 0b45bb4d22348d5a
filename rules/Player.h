// One participant: the hand, the final score of each finished round and the running points
// of the current round. Index 0 of a game is always the local player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/Card.h"

namespace rummy::core {

struct Player {
  std::optional<std::string> name;
  std::vector<Card> cards;
  std::vector<int32_t> roundPoints;
  int32_t playedCardsInCurrentTurn = 0;
  int32_t points = 0;

  // The game total: the sum of the finished rounds' scores.
  int32_t RoundPointsSum() const;

  // A light copy: same name, hand, round scores and points; playedCardsInCurrentTurn stays 0.
  Player Clone() const;
  // The same light copy made into `copy`, keeping its lists' storage.
  void CloneInto(Player& copy) const;
};

}  // namespace rummy::core
