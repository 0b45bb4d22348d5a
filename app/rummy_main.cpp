// The game program: opens the window (or runs headless), registers the scenes and runs the
// frame loop. See --help for the options.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/AdShowcase.h"
#include "app/GameIcon.h"
#include "app/SavedGameCheck.h"
#include "app/autoplay/AutoplaySession.h"
#include "core/CommandLine.h"
#include "menus/GameConfigDialogController.h"
#include "menus/mainmenu/MainMenuScene.h"
#include "menus/records/ScoreBoardScene.h"
#include "menus/scenes/GameRecordStore.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/LogFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/Application.h"
#include "table/scene/GameScene.h"
#include "summary/GameStatsScene.h"

namespace {

constexpr const char* kProgram = "rummy";
// Each name needs a RegisterScene call in main with the same spelling: --scene is checked against
// this list alone, before the scenes are registered. The usage text repeats the names by hand, so
// a new scene has to be added there as well.
const std::vector<std::string> kScenes = {"MainMenu", "Game", "GameStats", "ScoreBoard"};

// Takes the stream from the caller: main passes std::cout, because help that was asked for is
// normal output, while errors go to std::cerr through UsageError. The engine's and autoplay's
// options come from their own texts; those parsed in main are written out here.
void WriteUsage(std::ostream& out) {
  out << "Usage: rummy [OPTION]...\n"
         "Rummy against one to three computer opponents: runs and sets, five rounds, 200 cards.\n"
         "\n"
      << engine::kUsage
      << "  --new-game             start a new game on the table at once\n"
         "  --show-ad=KIND         show a simulated ad as soon as it is loaded; KIND is\n"
         "                         interstitial or rewarded\n"
         "  --check-saved-game [STORE]\n"
         "                         read the preference store (the player's, or the file STORE) and\n"
         "                         the saved game in it, print what was found\n"
      << rummy::autoplay::kAutoplayUsage
      << "  -h, --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "The scenes for --scene: MainMenu, Game, GameStats, ScoreBoard. A value follows its option\n"
         "after \"=\" or as the next argument: --size=900x700 or --size 900x700.\n"
         "\n"
         "Environment:\n"
         "  LC_ALL, LC_MESSAGES, LANG  language of the texts: German for de..., English otherwise\n"
         "  RUMMY_RANK_URL         the world-rank service (default http://localhost:8091/rummy)\n"
         "  RUMMY_VERSION_URL      where the new-version documents are\n"
         "  RUMMY_PRIVACY_URL      the privacy page that the consent dialog's Details opens\n"
         "                         (default: the page that comes with the game)\n"
         "  RUMMY_REMOTE_CONFIG_URL  the remote configuration (default: the built-in values)\n"
         "  RUMMY_ASSETS           folder of the game's assets (default: found next to the program)\n"
         "  RUMMY_PREFERENCES      the preference store file (default below)\n"
         "  XDG_DATA_HOME, XDG_STATE_HOME  base folders of the files below (absolute paths only)\n"
         "  SDL_VIDEODRIVER        SDL's video driver (default: from DISPLAY or WAYLAND_DISPLAY)\n"
         "\n"
         "Files:\n"
         "  $XDG_DATA_HOME/rummy/preferences.sqlite3  settings, records and the saved game\n"
         "                         (default ~/.local/share/rummy/preferences.sqlite3)\n"
         "  $XDG_STATE_HOME/rummy/rummy.log  the log, kept to the last runs\n"
         "                         (default ~/.local/state/rummy/rummy.log)\n"
         "  $XDG_STATE_HOME/rummy/autoplay/rummy.log  the log of autoplay runs\n";
}

// Returns the exit code instead of exiting, so that main can return it and its local objects are
// destroyed as usual.
int UsageError(const std::string& message) {
  zolb::core::WriteUsageError(std::cerr, kProgram, message);
  return zolb::core::kUsageExitCode;
}

// The empty list marks the first name, which gets no separator: "MainMenu, Game, GameStats,
// ScoreBoard".
std::string SceneList() {
  std::string list;
  for (const std::string& scene : kScenes) list += (list.empty() ? "" : ", ") + scene;
  return list;
}

}  // namespace

// The order of the stages matters: options that print something and exit come first, then each
// parser takes its own options and leaves the rest to the next, and only then are the log, the
// autoplay session and the application set up.
int main(int argc, char** argv) {
  // The loops below look for a value only in the following argument, so they count on
  // "--show-ad=rewarded" arriving here as two arguments.
  std::vector<std::string> arguments = zolb::core::GnuArguments(argc, argv);
  if (zolb::core::HasOption(arguments, "--help")) {
    WriteUsage(std::cout);
    return 0;
  }
  if (zolb::core::HasOption(arguments, "--version")) {
    zolb::core::WriteVersion(std::cout, kProgram);
    return 0;
  }
  // The engine's parser gets this list in the form of argc and argv, so the program name has to
  // stand at index 0.
  arguments.insert(arguments.begin(), argv[0]);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--check-saved-game")
      return rummy::CheckSavedGame(
          std::cout, i + 1 < arguments.size() ? std::optional<std::string>(arguments[i + 1]) : std::nullopt);
  }
  // --show-ad KIND and --new-game are the program's own options; the rest goes to autoplay and
  // the engine.
  std::optional<AdShowcase::Kind> showAd;
  bool newGame = false;
  // Holds pointers into the strings of `arguments`, so that vector must not be changed while this
  // list or one made from it is in use.
  std::vector<char*> engineArgs;
  // Starts at 0 to pass the program name on. "rummy --new-game --show-ad rewarded --scene Game"
  // leaves "rummy --scene Game" for the parsers below.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--new-game") {
      newGame = true;
      continue;
    }
    if (arguments[i] != "--show-ad") {
      engineArgs.push_back(arguments[i].data());
      continue;
    }
    AdShowcase::Kind kind;
    // The bounds test must come first: when --show-ad is the last argument, the read after it
    // would go past the end. The ++i takes the value along with its option, so the engine sees
    // neither.
    if (i + 1 >= arguments.size() || !AdShowcase::Parse(arguments[++i], kind))
      return UsageError("--show-ad takes interstitial or rewarded");
    // When the option is repeated the last value counts, but each one has to parse.
    showAd = kind;
  }
  auto autoplayArgs = rummy::autoplay::TakeAutoplayOptions(engineArgs);
  if (!autoplayArgs.error.empty()) return UsageError(autoplayArgs.error);
  engineArgs = autoplayArgs.rest;
  std::string error;
  auto options = engine::ParseOptions(static_cast<int>(engineArgs.size()), engineArgs.data(), error);
  if (!options) return UsageError(error);
  // An empty scene means that none was asked for; it is settled further down.
  if (!options->scene.empty() && std::find(kScenes.begin(), kScenes.end(), options->scene) == kScenes.end())
    return UsageError("unknown scene '" + options->scene + "'; the scenes are " + SceneList());
  // An autoplay run logs apart from the player's games.
  engine::LogFile::Install(autoplayArgs.options.enabled ? engine::LogFile::AutoplayPath() : engine::LogFile::DefaultPath());
  // Before the application: the run's seed and preference store come first.
  std::optional<rummy::autoplay::AutoplaySession> autoplay;
  if (autoplayArgs.options.enabled) {
    autoplay.emplace(autoplayArgs.options, std::cout, std::cerr);
    if (!autoplay->ok()) return 2;
  }
  // A new game is handed to the table when it is loaded, below.
  const bool newGameAtStart = newGame && options->scene.empty();
  // A scene named with --scene wins over --new-game. For a new game the scene stays empty here,
  // because the LoadScene call below brings up the table together with the dealt cards.
  if (options->scene.empty() && !newGameAtStart) options->scene = "MainMenu";
  // A soak runs many games side by side: headless, nobody watches the frames, and a rasterizer
  // that spreads each one over every processor costs more than it gains.
  if (autoplay && options->headless) options->rasterizerThreads = rummy::autoplay::kHeadlessRasterizerThreads;
  // Declared after `autoplay`, so it is destroyed first and the session outlives the application
  // it was started in.
  engine::Application app(*options);
  if (!app.ok()) return 1;
  app.SetWindowIcon([] { return rummy::DrawGameIcon(64); });
  // The lambda holds its own copy of showAd. The showcase belongs to the main menu alone: with
  // --scene=Game no ad object exists until the main menu is built.
  app.world().RegisterScene("MainMenu", [showAd](engine::World& world) {
    rummy::BuildMainMenuScene(world);
    if (showAd) engine::SceneObject::Create("AdShowcase").AddComponent<AdShowcase>().kind = *showAd;
  });
  app.world().RegisterScene("ScoreBoard", rummy::BuildScoreBoardScene);
  app.world().RegisterScene("Game", rummy::BuildGameScene);
  app.world().RegisterScene("GameStats", rummy::BuildGameStatsScene);
  // The autoplay session already exists at this point, so the run's seed and preference store are
  // in place when the number of players is asked for and the cards are dealt.
  if (newGameAtStart)
    app.world().LoadScene(rummy::SceneLoader::GAME_SCENE,
                          rummy::GameHandOver{rummy::GameRecordStore::DealNewGame(
                              rummy::GameConfigDialogController::NumberOfPlayers())});
  if (autoplay) autoplay->Start(app.world());
  const int code = app.Run();
  // With a session, the code of the frame loop is only an input: ExitCode decides the exit status.
  return autoplay ? autoplay->ExitCode(code) : code;
}
