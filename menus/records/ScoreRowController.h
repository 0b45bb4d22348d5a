// One row of the score board: the scorer's avatar and the total.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"

namespace rummy {

class ScoreRowController : public engine::Component {
 public:
  engine::Image* image = nullptr;
  engine::Text* scoreLabel = nullptr;

  // Shows the score with at least four digits; no sprite hides the avatar.
  void ShowScore(int score, std::shared_ptr<engine::Sprite> sprite);

  static std::string FormatScore(int score);
};

}  // namespace rummy
