// One row of the game summary: a player's avatar, the result of every round and the total,
// the best and the worst values of each column in colour, and laurels for the leader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menus/records/AvatarImages.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "rules/GameState.h"

class PlayerPointSummaryController : public engine::Behaviour {
 public:
  std::shared_ptr<rummy::AvatarImages> AvatarImages;
  engine::Image* image = nullptr;
  // One cell per round.
  std::vector<engine::Text*> points;
  engine::Text* pointsSum = nullptr;
  engine::Color colorWorstPoints{0.95f, 0.45f, 0.40f, 1};
  engine::Color colorBestPoints{1.0f, 0.84f, 0.30f, 1};
  engine::Image* laurels = nullptr;

  // Hidden when the game has no player of this index.
  void UpdateState(const rummy::core::GameState& gameState, int playerIndex);
  // The round-`round` result of every player that has one, in player order.
  static std::vector<int32_t> PlayerPointsFromSameRound(const std::vector<rummy::core::Player>& players, int round);
  static std::vector<int32_t> PlayerPointsSum(const std::vector<rummy::core::Player>& players);
  // At least `digits` digits, zeros in front: 42 with 4 digits is "0042".
  static std::string Format(int32_t value, int digits);

 protected:
  void OnEnable() override;
};
