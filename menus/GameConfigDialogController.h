// The new-game configuration dialog: the number of players at the table and the difficulty,
// both kept in the preference store.
#pragma once

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"

namespace rummy {

class GameConfigDialogController : public engine::Behaviour {
 public:
  engine::Slider* numberOfPlayerSlider = nullptr;
  engine::Text* numberOfPlayersValue = nullptr;
  engine::Slider* difficultySlider = nullptr;

  static constexpr float MAX_DIFFICULTY_CHEAT_FACTOR = 0.1f;
  static constexpr float BASE_GET_CARD_HELP_FACTOR = 0.05f;

  // All players, the local one included; "number_of_players", 4 while unset.
  static int NumberOfPlayers();
  static void SetNumberOfPlayers(int value);
  // "difficulty", 0.0 while unset.
  static float Difficulty();
  static void SetDifficulty(float value);
  // The card help of the local player's stock draw: 0.15 at difficulty 0, 0.05 at 1.
  static float CardHelpFactor();

  // Bound to the sliders' value changes.
  void NumberOfPlayersChanged();
  void DifficultyChanged();

 protected:
  void Start() override;
};

}  // namespace rummy
