// The one place that switches scenes. Each load replaces the current scene at the start of the
// next frame; a name without a registered scene builder is logged and changes nothing.
#pragma once

#include <string>

namespace rummy {

class SceneLoader {
 public:
  static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
  static constexpr const char* GAME_SCENE = "Game";
  static constexpr const char* GAME_STATS_SCENE = "GameStats";
  static constexpr const char* SCORE_BOARD_SCENE = "ScoreBoard";

  static void LoadMainMenuScene() { Load(MAIN_MENU_SCENE); }
  static void LoadGameScene() { Load(GAME_SCENE); }
  static void LoadGameStatsScene() { Load(GAME_STATS_SCENE); }
  static void LoadScoreBoardScene() { Load(SCORE_BOARD_SCENE); }

 private:
  static void Load(const std::string& sceneName);
};

}  // namespace rummy
