// The new-game configuration dialog: the number of players at the table, the difficulty, the
// pace of the table and the kind of computer opponents, all kept in the preference store.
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
  engine::Slider* speedSlider = nullptr;
  engine::Button* classicOpponentsButton = nullptr;
  engine::Button* strongOpponentsButton = nullptr;

  // The classic move search, or the strong opponent that sees only what a player sees.
  enum class Opponents : int { Classic = 0, Strong = 1 };
  // The pace of the table: the slider's whole steps, slow on the left.
  enum class Speed : int { Slow = 0, Normal = 1, Fast = 2 };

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
  // "opponents", Classic while unset; a stored number of no kind reads as Classic.
  static Opponents OpponentsChoice();
  static void SetOpponents(Opponents value);
  // "game_speed", Normal while unset; a stored number of no pace reads as Normal.
  static Speed GameSpeed();
  static void SetGameSpeed(Speed value);
  // What the table's durations (card moves, the computer's pause) are multiplied by: 2 when
  // slow, 1 at the normal pace, a third when fast.
  static float SpeedFactor();

  // Bound to the sliders' value changes.
  void NumberOfPlayersChanged();
  void DifficultyChanged();
  void SpeedChanged();
  // Bound to the two opponents buttons.
  void ClassicOpponentsChosen();
  void StrongOpponentsChosen();

 protected:
  void Start() override;

 private:
  // The chosen kind's button is lit, the other plain.
  void ShowOpponents();
};

}  // namespace rummy
