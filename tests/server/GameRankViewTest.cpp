// The game's own world-rank view (menus/records/GlobalPlayerRankController) against
// a rummy-rank-server started in the test, on the loopback default and through "localhost", as
// the game's default address names it.
#include <gtest/gtest.h>

#include <thread>

#include "menus/records/GlobalPlayerRankController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "server/RankServer.h"
#include "server/SqliteStore.h"
#include "tests/platform/TestWorld.h"
#include "tests/server/ServerTestSupport.h"

namespace v2::scripts {
namespace {

using engine::PlayerPrefs;
using testing_support::TestWorld;

struct RankView {
  engine::Text *points, *place, *upgrade, *overall;
};

RankView ShowView(const std::string& url) {
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto label = [&canvas](const char* name) { return &engine::ui::CreateText(canvas, name, "-", 20); };
  RankView view{label("points"), label("place"), label("upgrade"), label("overall")};
  auto& holder = engine::SceneObject::Create("rank", &canvas);
  holder.SetActive(false);
  auto& controller = holder.AddComponent<GlobalPlayerRankController>();
  controller.servletUrl = url;
  controller.playerPoints = view.points;
  controller.worldRankPlace = view.place;
  controller.pointsUntilLevelUp = view.upgrade;
  controller.overallPlayers = view.overall;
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

}  // namespace
}  // namespace v2::scripts
