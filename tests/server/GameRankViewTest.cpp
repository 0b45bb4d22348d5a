// The game's own world-rank view (menus/records/GlobalPlayerRankController) against
// a rummy-rank-server started in the test, on the loopback default and through "localhost", as
// the game's default address names it.
#include <gtest/gtest.h>

#include <thread>

#include "menus/records/GlobalPlayerRankController.h"
#include "menus/scenes/GameRecordStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "server/RankServer.h"
#include "server/SqliteStore.h"
#include "tests/platform/TestWorld.h"
#include "tests/server/FinishedGames.h"
#include "tests/server/ServerTestSupport.h"

namespace v2::scripts {
namespace {

using engine::PlayerPrefs;
using testing_support::TestWorld;

struct RankView {
  engine::Text *points, *place, *upgrade, *overall, *notice;
};

RankView ShowView(const std::string& url) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto label = [&canvas](const char* name) { return &engine::ui::CreateText(canvas, name, "-", 20); };
  RankView view{label("points"), label("place"), label("upgrade"), label("overall"), label("notice")};
  auto& holder = engine::SceneObject::Create("rank", &canvas);
  holder.SetActive(false);
  auto& controller = holder.AddComponent<GlobalPlayerRankController>();
  controller.servletUrl = url;
  controller.playerPoints = view.points;
  controller.worldRankPlace = view.place;
  controller.pointsUntilLevelUp = view.upgrade;
  controller.overallPlayers = view.overall;
  controller.connectionNotice = view.notice;
  holder.SetActive(true);
  return view;
}

void StepUntilAnswered(TestWorld& test, const RankView& view) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (view.overall->text == "-" && std::chrono::steady_clock::now() < deadline) {
    test.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(GameRankView, ShowsThePlaceThePointsToTheNextPlaceAndThePlayers) {
  rank_test::TempDir dir;
  std::vector<std::unique_ptr<rummy::rank::RankStore>> stores;
  stores.push_back(std::make_unique<rummy::rank::SqliteStore>(dir.File("rank.sqlite3")));
  rummy::rank::ServerOptions options;
  options.port = 0;  // the loopback default: 127.0.0.1 and ::1
  options.acceptPlainReports = true;  // for the two other installations below
  rummy::rank::RankServer server(options, std::move(stores));
  server.Start();
  // Two other installations, one ahead by 15 points.
  rank_test::Ask(server.Port(), 11, 50);
  rank_test::Ask(server.Port(), 12, 20);

  TestWorld test;
  PlayerPrefs::SetInt("clientId", 4242);
  GlobalPlayerRankController::SetPlayerPoints(35);
  RankView view = ShowView("http://localhost:" + std::to_string(server.Port()) + "/rummy");
  StepUntilAnswered(test, view);
  EXPECT_EQ(view.points->text, "35");
  EXPECT_EQ(view.place->text, "2");  // place 1 counted from 0, shown from 1
  EXPECT_EQ(view.upgrade->text, "15");
  EXPECT_EQ(view.overall->text, "3");
  EXPECT_EQ(rank_test::Ask(server.Port(), 13, 0), (rank_test::Ranked{3, 20, 4}));  // 4242 was recorded
  EXPECT_EQ(rank_test::Ask(server.Port(), 4242, 9999).overallPlaces, -1);    // and only it writes for 4242

  // The next start reports with the registered key: no registration again.
  GlobalPlayerRankController::SetPlayerPoints(60);
  RankView again = ShowView("http://localhost:" + std::to_string(server.Port()) + "/rummy");
  StepUntilAnswered(test, again);
  EXPECT_EQ(again.place->text, "1");
  EXPECT_EQ(again.overall->text, "4");
}

// The finished games go to the service after the report, each once, and wait while it cannot be
// reached: a game dealt on the device replays there (unranked), one that does not replay is
// said on the board.
TEST(GameRankView, SendsEachFinishedGameOnceAndSaysARefusedOne) {
  rank_test::TempDir dir;
  std::vector<std::unique_ptr<rummy::rank::RankStore>> stores;
  stores.push_back(std::make_unique<rummy::rank::SqliteStore>(dir.File("rank.sqlite3")));
  rummy::rank::ServerOptions options;
  options.listen = {"127.0.0.1"};
  options.port = 0;
  rummy::rank::RankServer server(options, std::move(stores));
  server.Start();
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/rummy";
  const auto answered = [&server] {
    const rummy::rank::GameCounts games = server.Games();
    return games.ranked + games.unranked + games.refused;
  };
  const auto stepUntil = [](TestWorld& test, auto done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      test.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };

  TestWorld test;
  rank_test::FinishedGame played = rank_test::PlayFinishedGame(70, std::nullopt);
  rummy::record::GameRecord forged = rank_test::PlayFinishedGame(71, std::nullopt).record;
  forged.end->totals[0] += 1;
  rummy::GameRecordStore::Finish(played.record);
  rummy::GameRecordStore::Finish(forged);
  RankView offline = ShowView("http://127.0.0.1:1/rummy");
  stepUntil(test, [&] { return offline.notice->object().activeInHierarchy(); });
  EXPECT_EQ(GlobalPlayerRankController::UnsentRecords().size(), 2u) << "kept while out of reach";

  RankView view = ShowView(url);
  stepUntil(test, [&] { return answered() == 2 && view.notice->object().activeInHierarchy(); });
  EXPECT_EQ(server.Games().unranked, 1);
  EXPECT_EQ(server.Games().refused, 1);
  EXPECT_EQ(view.notice->text, "The world rank did not accept a game");
  EXPECT_TRUE(GlobalPlayerRankController::UnsentRecords().empty());

  rummy::GameRecordStore::Finish(rank_test::PlayFinishedGame(72, std::nullopt).record);
  RankView next = ShowView(url);
  stepUntil(test, [&] { return answered() == 3; });
  StepUntilAnswered(test, next);
  EXPECT_EQ(server.Games().unranked, 2) << "only the new game";
  EXPECT_EQ(next.overall->text, "1");
}

}  // namespace
}  // namespace v2::scripts
