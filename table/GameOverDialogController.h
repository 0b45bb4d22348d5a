// The round-end dialog: the local player's result of the round, good or bad in colour, and the
// confirmation that leads on (to the interstitial and the game summary).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "rules/GameState.h"

namespace rummy {

class GameOverDialogController : public engine::Behaviour {
 public:
  engine::Text* pointsText = nullptr;
  engine::Color goodColor{0.20f, 0.62f, 0.30f, 1};
  engine::Color badColor{0.80f, 0.22f, 0.18f, 1};
  std::function<void()> _callback;
  // Shown under the points when the finished game made the score board.
  engine::SceneObject* newBestScore = nullptr;

  // Nothing for a game without a round result.
  void ShowDialog(const core::GameState& state, std::function<void()> closeCallback, bool isNewBestScore = false);
  // Bound to the confirm button: shrinks the dialog and runs the callback at once.
  void DialogConfirmed();
  // At least three digits: 7 as "007", 1234 as "1234".
  static std::string FormatPoints(int32_t points);

 protected:
  void Awake() override;
};

}  // namespace rummy
