// The game program: opens the window (or runs headless), registers the scenes and runs the
// frame loop. See --help for the options.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/AdShowcase.h"
#include "app/SavedGameCheck.h"
#include "app/autoplay/AutoplaySession.h"
#include "menus/GameConfigDialogController.h"
#include "menus/mainmenu/MainMenuScene.h"
#include "menus/records/ScoreBoardScene.h"
#include "platform/engine/LogFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/Application.h"
#include "table/GameController.h"
#include "table/GameScene.h"
#include "table/GameStatsScene.h"


int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::cout << engine::kUsage
                << "  --show-ad     interstitial or rewarded: shows a simulated ad as soon as it is loaded\n"
                << "  --new-game    starts a new game on the table at once\n"
                << "  --check-saved-game [STORE]  reads the preference store (the player's, or the file STORE)\n"
                << "                and the saved game in it, prints what it found\n"
                << rummy::autoplay::kAutoplayUsage;
      return 0;
    }
    if (std::string(argv[i]) == "--check-saved-game")
      return rummy::CheckSavedGame(std::cout, i + 1 < argc ? std::optional<std::string>(argv[i + 1]) : std::nullopt);
  }
  // --show-ad KIND is the program's own option; the rest goes to the engine.
  std::optional<AdShowcase::Kind> showAd;
  bool newGame = false;
  std::vector<char*> engineArgs;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--new-game") {
      newGame = true;
      continue;
    }
    if (std::string(argv[i]) != "--show-ad") {
      engineArgs.push_back(argv[i]);
      continue;
    }
    AdShowcase::Kind kind;
    if (i + 1 >= argc || !AdShowcase::Parse(argv[++i], kind)) {
      std::cerr << "rummy: --show-ad takes interstitial or rewarded\n";
      return 2;
    }
    showAd = kind;
  }
  auto autoplayArgs = rummy::autoplay::TakeAutoplayOptions(engineArgs);
  if (!autoplayArgs.error.empty()) {
    std::cerr << "rummy: " << autoplayArgs.error << "\n";
    return 2;
  }
  engineArgs = autoplayArgs.rest;
  std::string error;
  auto options = engine::ParseOptions(static_cast<int>(engineArgs.size()), engineArgs.data(), error);
  if (!options) {
    std::cerr << "rummy: " << error << "\n" << engine::kUsage;
    return 2;
  }
  engine::LogFile::Install();
  // Before the application: the run's seed and preference store come first.
  std::optional<rummy::autoplay::AutoplaySession> autoplay;
  if (autoplayArgs.options.enabled) {
    autoplay.emplace(autoplayArgs.options, std::cout, std::cerr);
    if (!autoplay->ok()) return 2;
  }
  if (options->scene.empty()) options->scene = newGame ? "Game" : "MainMenu";
  engine::Application app(*options);
  if (!app.ok()) return 1;
  app.world().RegisterScene("MainMenu", [showAd](engine::World& world) {
    rummy::BuildMainMenuScene(world);
    if (showAd) engine::SceneObject::Create("AdShowcase").AddComponent<AdShowcase>().kind = *showAd;
  });
  app.world().RegisterScene("ScoreBoard", rummy::BuildScoreBoardScene);
  app.world().RegisterScene("Game", rummy::BuildGameScene);
  app.world().RegisterScene("GameStats", rummy::BuildGameStatsScene);
  if (newGame)
    rummy::GameController::stateToPlay =
        rummy::core::GameState::NewGameState(rummy::GameConfigDialogController::NumberOfPlayers());
  if (autoplay) autoplay->Start(app.world());
  const int code = app.Run();
  return autoplay ? autoplay->ExitCode(code) : code;
}
