/*
 * Keeps the new-game choices in PlayerPrefs with no copy of its own: the getters read the store at
 * each call, and the handlers write to it as soon as a control changes. Start loads the controls
 * from the store; from then on the bound handlers carry changes back. The static functions need no
 * dialog object, so the choices can be asked for while none exists. The control pointers are used
 * unchecked and must be set before Start runs.
 */
#include "menus/GameConfigDialogController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Preferences.h"

namespace rummy {

int GameConfigDialogController::NumberOfPlayers() { return engine::PlayerPrefs::GetInt("number_of_players", 4); }
void GameConfigDialogController::SetNumberOfPlayers(int value) { engine::PlayerPrefs::SetInt("number_of_players", value); }
float GameConfigDialogController::Difficulty() { return engine::PlayerPrefs::GetFloat("difficulty", 0.0f); }
void GameConfigDialogController::SetDifficulty(float value) { engine::PlayerPrefs::SetFloat("difficulty", value); }

float GameConfigDialogController::CardHelpFactor() {
  // Falls in a straight line as the difficulty rises: at 0.5 it is 0.05 + 0.1 * 0.5 = 0.1.
  return BASE_GET_CARD_HELP_FACTOR + MAX_DIFFICULTY_CHEAT_FACTOR * (1 - Difficulty());
}

GameConfigDialogController::Opponents GameConfigDialogController::OpponentsChoice() {
  const int stored = engine::PlayerPrefs::GetInt("opponents", static_cast<int>(Opponents::Classic));
  return stored == static_cast<int>(Opponents::Strong) ? Opponents::Strong : Opponents::Classic;
}

void GameConfigDialogController::SetOpponents(Opponents value) {
  engine::PlayerPrefs::SetInt("opponents", static_cast<int>(value));
}

GameConfigDialogController::Speed GameConfigDialogController::GameSpeed() {
  const int stored = engine::PlayerPrefs::GetInt("game_speed", static_cast<int>(Speed::Normal));
  // Only the two outer paces are looked for; 1 and a stray number such as 7 both fall through to
  // Normal.
  if (stored == static_cast<int>(Speed::Slow)) return Speed::Slow;
  if (stored == static_cast<int>(Speed::Fast)) return Speed::Fast;
  return Speed::Normal;
}

void GameConfigDialogController::SetGameSpeed(Speed value) {
  engine::PlayerPrefs::SetInt("game_speed", static_cast<int>(value));
}

float GameConfigDialogController::SpeedFactor() {
  switch (GameSpeed()) {
    case Speed::Slow: return 2.0f;
    case Speed::Fast: return 1.0f / 3.0f;
    case Speed::Normal: break;
  }
  return 1.0f;
}

void GameConfigDialogController::Start() {
  // Without notification, so that the players handler runs exactly once here.
  numberOfPlayerSlider->SetValueWithoutNotify(static_cast<float>(NumberOfPlayers()));
  difficultySlider->SetValueWithoutNotify(Difficulty());
  speedSlider->SetValueWithoutNotify(static_cast<float>(GameSpeed()));
  // Called by hand because the silent set above leaves the label unfilled. It also writes the
  // slider's value back to the store.
  NumberOfPlayersChanged();
  ShowOpponents();
}

void GameConfigDialogController::NumberOfPlayersChanged() {
  const float value = numberOfPlayerSlider->value();
  // The label rounds to the nearest whole number, the stored count is truncated.
  numberOfPlayersValue->text = std::to_string(std::lround(value));
  SetNumberOfPlayers(static_cast<int>(value));
}

void GameConfigDialogController::DifficultyChanged() { SetDifficulty(difficultySlider->value()); }

void GameConfigDialogController::SpeedChanged() {
  // Rounded first, then limited, so the cast cannot give a number without a Speed: 1.6 becomes 2,
  // while 2.7 becomes 3 and is held at 2.
  SetGameSpeed(static_cast<Speed>(std::clamp(static_cast<int>(std::lround(speedSlider->value())),
                                             static_cast<int>(Speed::Slow), static_cast<int>(Speed::Fast))));
}

void GameConfigDialogController::ClassicOpponentsChosen() {
  SetOpponents(Opponents::Classic);
  ShowOpponents();
}

void GameConfigDialogController::StrongOpponentsChosen() {
  SetOpponents(Opponents::Strong);
  ShowOpponents();
}

void GameConfigDialogController::ShowOpponents() {
  constexpr engine::Color kChosen{0.55f, 0.8f, 0.6f, 1};
  constexpr engine::Color kPlain{0.95f, 0.95f, 0.9f, 1};
  // Read back from the store, so the lit button shows what is kept, also when a stray number reads
  // as Classic.
  const bool strong = OpponentsChoice() == Opponents::Strong;
  classicOpponentsButton->targetGraphic->color = strong ? kPlain : kChosen;
  strongOpponentsButton->targetGraphic->color = strong ? kChosen : kPlain;
}

}  // namespace rummy
