// The game program: opens the window (or runs headless), registers the scenes and runs the
// frame loop. See --help for the options.
#include <iostream>
#include <string>

#include "menus/MenuScene.h"
#include "menus/records/ScoreBoardScene.h"
#include "platform/engine/LogFile.h"
#include "platform/sdl/Application.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::cout << engine::kUsage;
      return 0;
    }
  std::string error;
  auto options = engine::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "rummy: " << error << "\n" << engine::kUsage;
    return 2;
  }
  engine::LogFile::Install();
  if (options->scene.empty()) options->scene = "MainMenu";
  engine::Application app(*options);
  if (!app.ok()) return 1;
  app.world().RegisterScene("MainMenu", rummy::BuildMenuScene);
  app.world().RegisterScene("ScoreBoard", rummy::BuildScoreBoardScene);
  return app.Run();
}
