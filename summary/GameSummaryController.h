// The game summary ("GameStats"): every player's result of every round and the totals; the way
// on to the next round, and at the game's end the winner's or the loser's dialog.
#pragma once

#include <optional>
#include <vector>

#include "menus/scenes/GameHandOver.h"
#include "platform/engine/Component.h"
#include "rules/GameState.h"

class PlayerPointSummaryController;

namespace rummy {

class DialogController;

class GameSummaryController : public engine::Behaviour {
 public:
  // The game to show, handed over by the round end and by the main menu's resume, and whether
  // its table opens the tutorial; a test game when none was handed.
  std::optional<GameHandOver> handOver;

  engine::SceneObject* buttonPlay = nullptr;
  // Row i shows player i.
  std::vector<PlayerPointSummaryController*> playerPoints;
  DialogController* winnerDialog = nullptr;
  DialogController* loserDialog = nullptr;

  void LoadMainMenu();
  void LoadGameScene();
  void LoadScoreBoard();
  void OnGameWinnerDialogClosed();
  const core::GameState& game() const { return handOver->game; }

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace rummy
