#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "menus/records/GlobalPlayerRankController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/LoopbackServer.h"
#include "tests/platform/TestWorld.h"

namespace v2::scripts {
namespace {

using engine::PlayerPrefs;
using testing_support::TestWorld;

// A rank service on loopback that answers every request with a fixed status and body and
// remembers the request lines it saw.
struct RankService : testing_support::LoopbackServer {
  int status = 200;
  std::string body;
  std::mutex mutex;
  std::vector<std::string> requests;

  RankService(int status_, std::string body_) : status(status_), body(std::move(body_)) {
    server.Get("/rank/score", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex);
        std::string query;
        for (const auto& [name, value] : request.params) query += name + "=" + value + ";";
        requests.push_back(query);
      }
      response.status = status;
      response.set_content(body, "application/json");
    });
    Start();
  }
  std::string Url() const { return LoopbackServer::Url("/rank"); }
};

struct RankView {
  GlobalPlayerRankController* controller;
  engine::Text *points, *place, *upgrade, *overall, *notice;
  bool NoticeShown() const { return notice->object().activeInHierarchy(); }
};

// The view with labels showing "-" until an answer arrives, its texts in English.
RankView MakeView(const std::string& url) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  auto label = [&canvas](const char* name) { return &engine::ui::CreateText(canvas, name, "-", 20); };
  RankView view{nullptr, label("points"), label("place"), label("upgrade"), label("overall"), label("notice")};
  auto& holder = engine::SceneObject::Create("rank", &canvas);
  holder.SetActive(false);  // starts once everything is wired
  view.controller = &holder.AddComponent<GlobalPlayerRankController>();
  view.controller->servletUrl = url;
  view.controller->playerPoints = view.points;
  view.controller->worldRankPlace = view.place;
  view.controller->pointsUntilLevelUp = view.upgrade;
  view.controller->overallPlayers = view.overall;
  view.controller->connectionNotice = view.notice;
  holder.SetActive(true);
  return view;
}

// Steps frames until `done` holds, for three seconds at most.
template <class Predicate>
void StepUntil(TestWorld& test, Predicate done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    test.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(WorldRank, FirstStartCreatesTheClientNumberAndShowsTheAnswer) {
  TestWorld test;
  RankService service(200, R"({"place":0,"overallPlaces":5300,"other":"ignored"})");
  ASSERT_FALSE(PlayerPrefs::HasKey("clientId"));
  RankView view = MakeView(service.Url());
  test.Frames(1);  // the view starts
  EXPECT_EQ(view.points->text, "0");
  const int client = PlayerPrefs::GetInt("clientId");
  EXPECT_NE(client, 0);
  StepUntil(test, [&] { return view.place->text != "-"; });

  ASSERT_EQ(service.requests.size(), 1u);
  EXPECT_EQ(service.requests[0], "clid=" + std::to_string(client) + ";p=0;v=2;");
  EXPECT_EQ(view.place->text, "1");
  EXPECT_EQ(view.upgrade->text, "0");
  EXPECT_EQ(view.overall->text, "5300");
  EXPECT_FALSE(view.NoticeShown());
  EXPECT_EQ(GlobalPlayerRankController::ClientId(), client);
}

TEST(WorldRank, RequestCarriesTheStoredNumbers) {
  TestWorld test;
  PlayerPrefs::SetInt("clientId", 77);
  GlobalPlayerRankController::SetPlayerPoints(GlobalPlayerRankController::PlayerPoints() + 35);
  RankService service(200, R"({"place":41,"pointsForUpgrade":12,"overallPlaces":5300})");
  RankView view = MakeView(service.Url());
  test.Frames(1);
  EXPECT_EQ(view.points->text, "35");
  EXPECT_EQ(view.controller->RequestUrl(), service.Url() + "/score?v=2&clid=77&p=35");
  StepUntil(test, [&] { return view.place->text != "-"; });
  EXPECT_EQ(view.place->text, "42");
  EXPECT_EQ(view.upgrade->text, "12");
}

TEST(WorldRank, FailedOrUnreadableAnswersLeaveTheLabelsAndSayThereIsNoConnection) {
  struct Case {
    int status;
    const char* body;
  };
  const Case cases[] = {{500, R"({"place":3})"}, {404, ""}, {200, ""}, {200, "not json"}, {200, R"({"place":"first"})"}, {200, "[1]"}};
  for (const Case& c : cases) {
    TestWorld test;
    RankService service(c.status, c.body);
    RankView view = MakeView(service.Url());
    StepUntil(test, [&] { return test.log.Count("World rank ") > 0; });
    test.Frames(2);
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(view.place->text, "-") << c.status << " " << c.body;
    EXPECT_EQ(view.upgrade->text, "-");
    EXPECT_EQ(view.overall->text, "-");
    EXPECT_GE(test.log.Count("World rank "), 1) << c.body;
    EXPECT_TRUE(view.NoticeShown()) << c.status << " " << c.body;
    EXPECT_EQ(view.notice->text, "No connection to the world rank");
  }
}

TEST(WorldRank, RefusedConnectionLeavesTheLabelsAndSaysSo) {
  TestWorld test;
  std::string url;
  {
    RankService closed(200, "{}");
    url = closed.Url();
  }  // nothing listens there any more
  RankView view = MakeView(url);
  StepUntil(test, [&] { return test.log.Count("World rank ") > 0; });
  EXPECT_EQ(view.place->text, "-");
  EXPECT_EQ(test.log.Count("World rank request failed: "), 1);
  EXPECT_TRUE(view.NoticeShown());
}

}  // namespace
}  // namespace v2::scripts
