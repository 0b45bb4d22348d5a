/*
 * Keeps the counters in the preferences alone, so the static getters and increments need no
 * instance. Start() copies the values once into whichever labels are set; later increments do not
 * change the text already shown.
 */
#include "menus/records/PlayerStatisticsController.h"

#include "platform/engine/Preferences.h"

int PlayerStatisticsController::GamesStarted() { return engine::PlayerPrefs::GetInt(GAMES_STARTED_KEY, 0); }
int PlayerStatisticsController::GamesWon() { return engine::PlayerPrefs::GetInt(GAMES_WON_KEY, 0); }
int PlayerStatisticsController::GamesLost() { return engine::PlayerPrefs::GetInt(GAMES_LOST_KEY, 0); }

void PlayerStatisticsController::IncValue(const std::string& name) {
  engine::PlayerPrefs::SetInt(name, engine::PlayerPrefs::GetInt(name, 0) + 1);
}

void PlayerStatisticsController::Start() {
  if (gamesStarted) gamesStarted->text = std::to_string(GamesStarted());
  if (gamesWon) gamesWon->text = std::to_string(GamesWon());
  if (gamesLost) gamesLost->text = std::to_string(GamesLost());
}
