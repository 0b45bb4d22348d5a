// The round-end dialog: who went out, every player's result of the round with the local
// player's good or bad in colour, in the game's last round the game total (and whether it made
// the score board), and the confirmation that leads on (to the interstitial and the summary).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/records/AvatarImages.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "rules/GameState.h"

namespace rummy {

class GameOverDialogController : public engine::Behaviour {
 public:
  // One line of the results: avatar, name and the player's points of the round.
  struct PlayerRow {
    engine::SceneObject* row = nullptr;
    engine::Image* avatar = nullptr;
    engine::Text* name = nullptr;
    engine::Text* points = nullptr;
  };

  // The local player's result of the round (the points of row 0).
  engine::Text* pointsText = nullptr;
  engine::Color goodColor{0.20f, 0.62f, 0.30f, 1};
  engine::Color badColor{0.80f, 0.22f, 0.18f, 1};
  engine::Color inkColor{0.10f, 0.12f, 0.11f, 1};
  std::function<void()> _callback;
  std::shared_ptr<rummy::AvatarImages> avatarImages;
  // Who went out: the winner's avatar and "You went out!" or "Player 2 went out".
  engine::Image* winnerAvatar = nullptr;
  engine::Text* winnerText = nullptr;
  // Row i shows player i.
  std::vector<PlayerRow> rows;
  // Shown in the game's last round: the local player's game total, and beside it whether the
  // finished game made the score board.
  engine::SceneObject* gameTotal = nullptr;
  engine::Text* gameTotalText = nullptr;
  engine::SceneObject* newBestScore = nullptr;

  // `state` is the game with the round recorded; `roundWinner` the player who went out, or -1
  // when nobody could. Nothing for a game without a round result.
  void ShowDialog(const core::GameState& state, std::function<void()> closeCallback, int32_t roundWinner,
                  bool isNewBestScore = false);
  // Bound to the confirm button: shrinks the dialog and runs the callback at once.
  void DialogConfirmed();
  // At least three digits: 7 as "007", 1234 as "1234".
  static std::string FormatPoints(int32_t points);
  // "You" for the local player, "Player 2" for the others.
  static std::string PlayerName(int32_t playerIndex);

 protected:
  void Awake() override;

 private:
  void ShowWinner(int32_t roundWinner);
  void ShowRows(const core::GameState& state, int32_t roundWinner);
};

}  // namespace rummy
