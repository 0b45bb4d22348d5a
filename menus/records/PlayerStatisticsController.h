// Counters of games started, won and lost, and the view that shows them.
#pragma once

#include <string>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"

class PlayerStatisticsController : public engine::Behaviour {
 public:
  static constexpr const char* GAMES_STARTED_KEY = "games_started";
  static constexpr const char* GAMES_WON_KEY = "games_won";
  static constexpr const char* GAMES_LOST_KEY = "games_lost";

  engine::Text* gamesStarted = nullptr;
  engine::Text* gamesWon = nullptr;
  engine::Text* gamesLost = nullptr;

  static void IncGamesStarted() { IncValue(GAMES_STARTED_KEY); }
  static void IncGamesWon() { IncValue(GAMES_WON_KEY); }
  static void IncGamesLost() { IncValue(GAMES_LOST_KEY); }
  static int GamesStarted();
  static int GamesWon();
  static int GamesLost();
  // Adds 1 to the int preference `name` (absent counts as 0).
  static void IncValue(const std::string& name);

 protected:
  void Start() override;
};
