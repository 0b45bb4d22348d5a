// The one place that switches scenes. Each load replaces the current scene at the start of the
// next frame; a name without a registered scene builder is logged and changes nothing.
#pragma once

#include <any>
#include <string>
#include <utility>

#include "menus/scenes/GameHandOver.h"

namespace rummy {

class SceneLoader {
 public:
  static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
  static constexpr const char* GAME_SCENE = "Game";
  static constexpr const char* GAME_STATS_SCENE = "GameStats";
  static constexpr const char* SCORE_BOARD_SCENE = "ScoreBoard";

  static void LoadMainMenuScene() { Load(MAIN_MENU_SCENE); }
  // The table, and the game's summary, for the handed game.
  static void LoadGameScene(GameHandOver handOver) { Load(GAME_SCENE, std::move(handOver)); }
  static void LoadGameStatsScene(GameHandOver handOver) { Load(GAME_STATS_SCENE, std::move(handOver)); }
  static void LoadScoreBoardScene() { Load(SCORE_BOARD_SCENE); }

 private:
  static void Load(const std::string& sceneName, std::any handOver = {});
};

}  // namespace rummy
