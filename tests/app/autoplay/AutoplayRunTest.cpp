// Autoplay runs in a test world with the program's scenes: a whole game from the main menu
// through every round to the end-of-game dialog and back, with its summary line and trace;
// and the two ways a run fails, a screen on which nothing changes and a logged exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "ads/AdMediator.h"
#include "app/autoplay/AutoplaySession.h"
#include "core/Log.h"
#include "core/Random.h"
#include "menus/mainmenu/MainMenuScene.h"
#include "menus/records/ScoreBoardScene.h"
#include "platform/adsdk/SimulatedNetwork.h"
#include "platform/engine/Device.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "table/scene/GameScene.h"
#include "summary/GameStatsScene.h"
#include "tests/platform/TestWorld.h"

namespace rummy::autoplay {
namespace {

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS);
    engine::World::RunStartHooks();
    remoteconfig::RemoteConfig::Instance().SetUrl("");
  }
  void TearDown() override {
    adsdk::SimulatedNetwork::WaitIdle();
    adsdk::SimulatedNetwork::Reset();
    zolb::AdMediator::AdMediator::ResetRun();
    zolb::core::SeedSource::UseClock();
  }

  // The scenes as the program registers them.
  void RegisterScenes() {
    tw->world.RegisterScene("MainMenu", BuildMainMenuScene);
    tw->world.RegisterScene("Game", BuildGameScene);
    tw->world.RegisterScene("GameStats", BuildGameStatsScene);
    tw->world.RegisterScene("ScoreBoard", BuildScoreBoardScene);
  }

  // Frames from the main menu on until the run ends; the exit code.
  int Run(AutoplaySession& session, int64_t maxFrames) {
    session.Start(tw->world);
    tw->world.LoadScene("MainMenu");
    for (int64_t frame = 0; frame < maxFrames && !tw->world.quitRequested(); ++frame) tw->world.Step();
    return session.ExitCode(0);
  }

  // Made anew for each run: a run leaves its player in the world.
  std::unique_ptr<testing_support::TestWorld> tw = std::make_unique<testing_support::TestWorld>();
  std::ostringstream out, err;
};

TEST_F(AutoplayRun, PlaysAWholeGameThroughTheControlsAndEndsWithTheSummaryLine) {
  RegisterScenes();
  const std::string trace = testing_support::TemporaryPath("trace.jsonl");
  AutoplayOptions options;
  options.enabled = true;
  options.seed = 7;
  options.traceFile = trace;
  options.preferencesFile = testing_support::TemporaryPath("kept/prefs.sqlite3");
  auto session = std::make_unique<AutoplaySession>(options, out, err);
  ASSERT_TRUE(session->ok());

  EXPECT_EQ(Run(*session, 2'000'000), 0) << err.str();
  // The store named on the command line is played on and kept, with the records of the game.
  session.reset();
  engine::PlayerPrefs::UseFile(*options.preferencesFile);  // read anew from the file
  EXPECT_EQ(engine::PlayerPrefs::GetInt("games_started", 0), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("games_won", 0) + engine::PlayerPrefs::GetInt("games_lost", 0), 1);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("scores"));
  EXPECT_EQ(err.str(), "");
  // Four seats by the default setting; the one game is won or lost.
  std::smatch summary;
  const std::string text = out.str();
  ASSERT_TRUE(std::regex_match(
      text, summary, std::regex(R"(autoplay: 1 games, 5 rounds, ([01]) won, ([01]) lost, totals( \d+){4}, seed 7\n)")))
      << text;
  EXPECT_EQ(std::stoi(summary[1]) + std::stoi(summary[2]), 1);
  EXPECT_EQ(tw->world.sceneName(), "MainMenu");
  for (const auto& line : tw->log.Lines()) EXPECT_NE(line.level, zolb::core::LogLevel::Exception) << line.text;
  // As a person in a hurry: the consent given and the day's free jokers taken, none spent.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("zolb.user_consent", 0), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("bonus", 0), 3);

  // The trace: every computer turn's states in order, from the state before the draw on.
  std::ifstream lines(trace);
  int count = 0, lastTurn = -1, lastStep = -1;
  for (std::string text; std::getline(lines, text); ++count) {
    const auto line = nlohmann::json::parse(text);
    ASSERT_EQ(line["game"], 0);
    const int turn = line["turn"], step = line["step"];
    EXPECT_GE(line["round"].get<int>(), 1);
    EXPECT_FALSE(line["breaks_stall"].get<bool>());
    if (turn != lastTurn) {
      EXPECT_GT(turn, lastTurn);
      EXPECT_EQ(step, 0) << text;
      EXPECT_FALSE(line["state"]["currentPlayerHasCardTaken"].get<bool>());
      EXPECT_NE(line["state"]["playerOnTurn"], 0);
    } else {
      EXPECT_EQ(step, lastStep + 1);
    }
    lastTurn = turn;
    lastStep = step;
  }
  EXPECT_GT(count, 50);
}

// The trace of a run: its lines, without the trace's file.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(AutoplayRun, PlaysTheTableSizeItIsGiven) {
  RegisterScenes();
  AutoplayOptions options;
  options.enabled = true;
  options.seed = 7;
  options.players = 2;
  AutoplaySession session(options, out, err);
  ASSERT_TRUE(session.ok());
  EXPECT_EQ(Run(session, 2'000'000), 0) << err.str();
  EXPECT_TRUE(std::regex_match(out.str(), std::regex(R"(autoplay: 1 games, 5 rounds, [01] won, [01] lost, totals \d+ \d+, seed 7\n)")))
      << out.str();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("number_of_players", 0), 2);
}

TEST_F(AutoplayRun, TheSameSeedReplaysTheSameRun) {
  RegisterScenes();
  std::string traces[2], summaries[2];
  for (int run = 0; run < 2; ++run) {
    const std::string trace = testing_support::TemporaryPath("replay.jsonl");
    AutoplayOptions options;
    options.enabled = true;
    options.seed = 9;
    options.traceFile = trace;
    std::ostringstream summary;
    {
      AutoplaySession session(options, summary, err);
      ASSERT_EQ(Run(session, 2'000'000), 0) << err.str();
    }
    traces[run] = ReadFile(trace);
    summaries[run] = summary.str();
    TearDown();
    tw.reset();  // one world at a time
    tw = std::make_unique<testing_support::TestWorld>();
    SetUp();
    RegisterScenes();
  }
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_FALSE(traces[0].empty());
  EXPECT_TRUE(traces[0] == traces[1]) << "the traces differ";
}

TEST_F(AutoplayRun, FailsWithTheSceneAndTheSeedWhenNothingChanges) {
  // A menu without buttons: nothing to tap.
  tw->world.RegisterScene("MainMenu", [](engine::World&) { engine::SceneObject::Create("Empty menu"); });
  AutoplayOptions options;
  options.enabled = true;
  options.seed = 12345;
  AutoplaySession session(options, out, err);
  // Game time: 119 s are not enough, 121 s are.
  session.Start(tw->world);
  tw->world.LoadScene("MainMenu");
  tw->Frames(119 * 60);
  EXPECT_FALSE(tw->world.quitRequested());
  tw->Frames(2 * 60);
  EXPECT_TRUE(tw->world.quitRequested());
  EXPECT_EQ(session.ExitCode(0), 1);
  EXPECT_NE(err.str().find("nothing has changed for 120 s"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("scene: MainMenu\n"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("seed: 12345\n"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("last state: none\n"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

// A rating prompt over the menu, or under the menu's own canvas where nobody can reach it.
class DialogInTheWay : public AutoplayRun, public ::testing::WithParamInterface<bool> {};

TEST_P(DialogInTheWay, IsAnsweredWhenItsButtonCanBeReachedAndOtherwiseLeftAlone) {
  const bool onTop = GetParam();
  int answered = 0;
  tw->world.RegisterScene("MainMenu", [&](engine::World&) {
    const auto dialog = [&] {
      auto& canvas = engine::ui::CreateCanvas("Rating prompt");
      auto& panel = engine::ui::CreatePanel(canvas, "Rating dialog", engine::Color::White());
      engine::ui::Layout(panel).Place({0.5f, 0.5f}, {0, 0}, {400, 200});
      engine::ui::CreateButton(panel.object(), "Rating later", "later").onClick.AddListener([&answered, &canvas] {
        ++answered;
        canvas.SetActive(false);
      });
    };
    const auto menu = [] {
      auto& canvas = engine::ui::CreateCanvas("Canvas");
      engine::ui::Layout(engine::ui::CreateImage(canvas, "Backdrop", engine::Color::Black())).Stretch();
    };
    if (onTop) {
      menu();
      dialog();
    } else {
      dialog();
      menu();
    }
  });
  AutoplayOptions options;
  options.enabled = true;
  options.games = 0;  // the run is over as soon as the menu can be used
  options.seed = 1;
  AutoplaySession session(options, out, err);
  EXPECT_EQ(Run(session, 600), 0) << err.str();
  EXPECT_EQ(answered, onTop ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(AutoplayRun, DialogInTheWay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OverTheMenu" : "UnderTheMenu"; });

TEST_F(AutoplayRun, FailsAtTheFirstLoggedException) {
  tw->world.RegisterScene("MainMenu", [](engine::World&) {
    zolb::core::Log::Exception("Something broke in a frame");
  });
  AutoplayOptions options;
  options.enabled = true;
  options.seed = 1;
  AutoplaySession session(options, out, err);
  EXPECT_EQ(Run(session, 60), 1);
  EXPECT_NE(err.str().find("an exception was logged: Something broke in a frame"), std::string::npos) << err.str();
}

TEST_F(AutoplayRun, AFrameLoopThatEndsBeforeTheLastGameFailsTheRun) {
  RegisterScenes();
  AutoplayOptions options;
  options.enabled = true;
  options.games = 2;
  options.seed = 3;
  AutoplaySession session(options, out, err);
  EXPECT_EQ(Run(session, 600), 1);
  EXPECT_NE(err.str().find("autoplay stopped after 0 of 2 games (seed 3)"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace rummy::autoplay
