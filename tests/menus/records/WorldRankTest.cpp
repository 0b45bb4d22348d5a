/*
 * Runs the real GlobalPlayerRankController against an HTTP server on loopback and judges it by its
 * label texts, its log lines and the requests the server recorded. A test puts the client number
 * and key into PlayerPrefs, or leaves them out to act as a first start, before MakeView wires and
 * activates the controller. The controller works during frames, so StepUntil advances the world
 * until a label or a log line shows that an answer was handled. The proof in a report is
 * recomputed from the key in PlayerPrefs, the store that the controller itself uses.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "core/RankProof.h"
#include "menus/records/GlobalPlayerRankController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/LoopbackServer.h"
#include "tests/platform/TestWorld.h"

namespace v2::scripts {
namespace {

using engine::PlayerPrefs;
using testing_support::TestWorld;

// A rank service on loopback that answers every report with a fixed status and body (or, while
// `scripted` holds answers, with the next of them) and remembers the requests it saw, as
// "score: name=value;..." in parameter order.
struct RankService : testing_support::LoopbackServer {
  // An answer given once. When the list is used up, the fixed status and body apply again.
  struct Scripted {
    int status;
    std::string body;
  };
  int status = 200;
  std::string body;
  // Held for the whole handler, because httplib runs handlers on its own threads: recording a
  // request and taking its answer must not interleave with another request.
  std::mutex mutex;
  std::vector<Scripted> scripted;
  std::vector<std::string> requests;
  std::vector<std::map<std::string, std::string>> parameters;

  // Both paths draw from the one scripted list, so its order is the order of the requests,
  // whichever path they go to. The handlers are in place before Start() lets requests in.
  RankService(int status_, std::string body_, std::vector<Scripted> scripted_ = {})
      : status(status_), body(std::move(body_)), scripted(std::move(scripted_)) {
    for (const char* path : {"score", "register"})
      server.Get(std::string("/rank/") + path, [this, path](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        std::string query = std::string(path) + ": ";
        // httplib keeps parameters sorted by name, so the text does not depend on their order in
        // the URL: a registration reads clid, key, v.
        for (const auto& [name, value] : request.params) query += name + "=" + value + ";";
        requests.push_back(query);
        // Has the same index as the text in `requests`. The map holds one value per name, for
        // tests that look up a single parameter.
        parameters.emplace_back(request.params.begin(), request.params.end());
        Scripted answer{status, body};
        if (!scripted.empty()) {
          answer = scripted.front();
          scripted.erase(scripted.begin());
        }
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
      });
    Start();
  }
  std::string Url() const { return LoopbackServer::Url("/rank"); }
};

// Whether a report's parameters carry the proof made with the installation's stored key.
bool Proven(const std::map<std::string, std::string>& report) {
  zolb::core::RankKey key;
  // A stored key that FromHex rejects makes the report unproven, so no proof is computed from an
  // incompletely filled key.
  if (!zolb::core::FromHex(PlayerPrefs::GetString("clientKey"), key.data(), key.size())) return false;
  // The proof is recomputed from the numbers as they arrived, so it matches only if client number,
  // points and report number were all covered by it. A missing parameter makes at() throw, which
  // fails the test.
  const zolb::core::Digest256 mac = zolb::core::RankReportProof(key, std::stoll(report.at("clid")),
                                                                std::stoll(report.at("p")), std::stoll(report.at("seq")));
  return report.at("mac") == zolb::core::ToHex(mac.data(), mac.size());
}

// An installation whose key the service has taken before.
void Registered(int client) {
  PlayerPrefs::SetInt("clientId", client);
  // Valid hex text for 32 bytes, and easy to recognise later when a test checks that the key was
  // replaced.
  PlayerPrefs::SetString("clientKey", std::string(64, 'b'));
}

// Borrowed pointers to components in the scene; the view owns none of them.
struct RankView {
  GlobalPlayerRankController* controller;
  // MakeView fills these by position and they share one type, so a change of their order here
  // would compile and mix up the labels.
  engine::Text *points, *place, *upgrade, *overall, *notice;
  bool NoticeShown() const { return notice->object().activeInHierarchy(); }
};

// The view with labels showing "-" until an answer arrives, its texts in English (or `lang`).
RankView MakeView(const std::string& url, const char* lang = "en_US.UTF-8") {
  // LC_ALL and LC_MESSAGES take precedence over LANG, so both must go for `lang` to decide. The
  // environment belongs to the whole process and is not restored; the next MakeView sets it again.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", lang, 1);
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
  // Running out of time is not a failure here: the function just returns, and the expectations
  // after the call report what is missing. The steady clock keeps the limit independent of changes
  // to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    test.Frames(1);
    // Leaves the server's threads time to answer instead of spinning through frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// With neither number nor key stored, the controller has to make both, register them and then
// report, which gives two requests. The answer also has a field the view does not know and lacks
// pointsForUpgrade.
TEST(WorldRank, FirstStartCreatesTheClientNumberAndShowsTheAnswer) {
  TestWorld test;
  RankService service(200, R"({"place":0,"overallPlaces":5300,"other":"ignored"})");
  ASSERT_FALSE(PlayerPrefs::HasKey("clientId"));
  RankView view = MakeView(service.Url());
  test.Frames(1);  // the view starts
  // The points come from the preferences, so they show at the first frame without waiting for the
  // service.
  EXPECT_EQ(view.points->text, "0");
  const int client = PlayerPrefs::GetInt("clientId");
  EXPECT_NE(client, 0);
  StepUntil(test, [&] { return view.place->text != "-"; });

  // The new key is registered before the first report.
  ASSERT_EQ(service.requests.size(), 2u);
  EXPECT_EQ(service.requests[0], "register: clid=" + std::to_string(client) + ";key=" + PlayerPrefs::GetString("clientKey") + ";v=3;");
  // Only the beginning is compared, since the proof depends on a key made during this run; Proven
  // checks the rest.
  EXPECT_TRUE(service.requests[1].starts_with("score: clid=" + std::to_string(client) + ";mac=")) << service.requests[1];
  EXPECT_EQ(service.parameters[1].at("p"), "0");
  EXPECT_TRUE(Proven(service.parameters[1]));
  // The service counts places from 0 and the label from 1, so place 0 is shown as 1.
  EXPECT_EQ(view.place->text, "1");
  // The missing pointsForUpgrade is shown as 0; the label does not keep its "-".
  EXPECT_EQ(view.upgrade->text, "0");
  EXPECT_EQ(view.overall->text, "5300");
  EXPECT_FALSE(view.NoticeShown());
  EXPECT_EQ(GlobalPlayerRankController::ClientId(), client);
}

TEST(WorldRank, RequestCarriesTheStoredNumbers) {
  TestWorld test;
  Registered(77);
  GlobalPlayerRankController::SetPlayerPoints(GlobalPlayerRankController::PlayerPoints() + 35);
  RankService service(200, R"({"place":41,"pointsForUpgrade":12,"overallPlaces":5300})");
  RankView view = MakeView(service.Url());
  test.Frames(1);
  EXPECT_EQ(view.points->text, "35");
  StepUntil(test, [&] { return view.place->text != "-"; });
  // Number and key were both stored, so the report goes out without a registration before it.
  ASSERT_EQ(service.parameters.size(), 1u);
  EXPECT_EQ(service.parameters[0].at("clid"), "77");
  EXPECT_EQ(service.parameters[0].at("p"), "35");
  EXPECT_TRUE(Proven(service.parameters[0]));
  // Place 41 counted from 0 is the 42nd.
  EXPECT_EQ(view.place->text, "42");
  EXPECT_EQ(view.upgrade->text, "12");
}

TEST(WorldRank, FailedOrUnreadableAnswersLeaveTheLabelsAndSayThereIsNoConnection) {
  struct Case {
    int status;
    const char* body;
  };
  // The 500 carries a usable body, so the status must be checked before the body is used. The last
  // two are valid JSON of the wrong shape: a place that is text, and an array where an object is
  // expected.
  const Case cases[] = {{500, R"({"place":3})"}, {404, ""}, {200, ""}, {200, "not json"}, {200, R"({"place":"first"})"}, {200, "[1]"}};
  for (const Case& c : cases) {
    // A new world for each case, so that labels, log counts and preferences carry nothing over
    // from the case before.
    TestWorld test;
    Registered(77);
    RankService service(c.status, c.body);
    RankView view = MakeView(service.Url());
    // The labels are expected to stay as they are, so the log line is the sign that the answer was
    // handled.
    StepUntil(test, [&] { return test.log.Count("World rank ") > 0; });
    // Gives a repeated request or a late change of a label the chance to show up before the
    // checks.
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
  // No number or key is stored here, so the request that gets refused is the registration, which a
  // new installation sends first.
  RankView view = MakeView(url);
  StepUntil(test, [&] { return test.log.Count("World rank ") > 0; });
  EXPECT_EQ(view.place->text, "-");
  EXPECT_EQ(test.log.Count("World rank request failed: "), 1);
  EXPECT_TRUE(view.NoticeShown());
}

TEST(WorldRank, AKeyTheServiceDoesNotKnowIsRegisteredAndTheReportSentAgain) {
  TestWorld test;
  Registered(77);
  // The first report gets the 401, the registration the 200, and the repeated report the fixed
  // answer, whose place 4 is shown as 5.
  RankService service(200, R"({"place":4,"overallPlaces":9})",
                      {{401, R"({"error":"the client number is not registered"})"}, {200, R"({"registered":true})"}});
  RankView view = MakeView(service.Url());
  StepUntil(test, [&] { return view.place->text != "-"; });
  ASSERT_EQ(service.requests.size(), 3u);
  EXPECT_TRUE(service.requests[0].starts_with("score: ")) << service.requests[0];
  // Number and key stay the same: a 401 alone leads to registering them again, not to new ones.
  EXPECT_EQ(service.requests[1], "register: clid=77;key=" + PlayerPrefs::GetString("clientKey") + ";v=3;");
  EXPECT_GT(std::stoll(service.parameters[2].at("seq")), std::stoll(service.parameters[0].at("seq")));  // never twice
  EXPECT_TRUE(Proven(service.parameters[2]));
  EXPECT_EQ(view.place->text, "5");
  EXPECT_FALSE(view.NoticeShown());
  // The key travels in the registration's URL, so a log line quoting that URL would give it away.
  for (const auto& line : test.log.Lines())
    EXPECT_EQ(line.text.find(PlayerPrefs::GetString("clientKey")), std::string::npos) << line.text;
}

// The number has another key: the service lost this one's registration and someone took the
// number, or this installation lost its key. It takes a new number and key.
TEST(WorldRank, ANumberWithAnotherInstallationsKeyIsGivenUpForANewOne) {
  for (const bool keyKept : {true, false}) {
    TestWorld test;
    Registered(77);
    if (!keyKept) PlayerPrefs::DeleteKey("clientKey");
    std::vector<RankService::Scripted> answers{{409, R"({"error":"taken"})"}, {200, R"({"registered":true})"}};
    // With the key kept, a report goes first and needs its own 401: report 401, registration 409,
    // new registration 200, report, so four requests. Without a key the registration comes first,
    // which leaves three.
    if (keyKept) answers.insert(answers.begin(), {401, "{}"});
    RankService service(200, R"({"place":0,"overallPlaces":2})", answers);
    RankView view = MakeView(service.Url());
    StepUntil(test, [&] { return view.place->text != "-"; });
    ASSERT_EQ(service.requests.size(), keyKept ? 4u : 3u);
    const int client = PlayerPrefs::GetInt("clientId");
    EXPECT_NE(client, 77);
    EXPECT_NE(PlayerPrefs::GetString("clientKey"), std::string(64, 'b'));
    // The last request but one is the registration that was accepted, at index 2 of 4 or 1 of 3.
    // It must carry the number and key that are now stored.
    const auto& registration = service.parameters[service.requests.size() - 2];
    EXPECT_EQ(registration.at("clid"), std::to_string(client));
    EXPECT_EQ(registration.at("key"), PlayerPrefs::GetString("clientKey"));
    EXPECT_TRUE(Proven(service.parameters.back()));
    EXPECT_EQ(view.overall->text, "2");
  }
}

// Preferences restored from an older copy go on from the clock, above the numbers of reports
// sent less often than once a second.
TEST(WorldRank, ReportNumbersOnlyGrowThoughTheStoredOneGoesBack) {
  TestWorld test;
  Registered(77);
  RankService service(200, R"({"place":0,"overallPlaces":1})");
  // The temporary view ends with this statement, but the controller lives on in the scene. No
  // frame is stepped, so the calls below are the only ones that take report numbers.
  GlobalPlayerRankController& controller = *MakeView(service.Url()).controller;
  // Skips the five characters of "&seq="; stoll stops at the first character that is no digit, so
  // parameters after it do no harm.
  auto numberOf = [](const std::string& url) { return std::stoll(url.substr(url.find("&seq=") + 5)); };
  const long long first = numberOf(controller.RequestUrl());
  EXPECT_GT(first, 60000000);  // the seconds since 2025 at least
  // Building the URL already uses up a number, even though nothing is sent.
  EXPECT_EQ(numberOf(controller.RequestUrl()), first + 1);
  PlayerPrefs::SetInt("clientReportNumber", 3);
  // Equality is allowed because the clock may still be in the second that gave `first`.
  EXPECT_GE(numberOf(controller.RequestUrl()), first);  // the clock's, not 4
}

// A refused or unverifiable report leaves the labels and says so, in both languages.
TEST(WorldRank, ARefusedOrUncheckedReportIsSaidOnTheBoard) {
  struct Case {
    std::vector<RankService::Scripted> answers;
    const char* log;
    const char* english;
    const char* german;
  };
  // A 403 is a refusal and a 400 a report that could not be checked. A 401 allows one
  // registration: a second 401 after it, or a second 409 after changing the number, ends the
  // attempt. A registration that fails with 503 counts as a lost connection.
  const Case cases[] = {
      {{{403, R"({"error":"the proof does not match the client number"})"}}, "World rank refused the report: HTTP 403",
       "The world rank refused your points", "Die Weltrangliste hat deine Punkte abgelehnt"},
      {{{400, R"({"error":"v must be 2"})"}}, "World rank could not verify the report: HTTP 400",
       "The world rank could not check your points", "Die Weltrangliste konnte deine Punkte nicht prüfen"},
      {{{401, "{}"}, {200, "{}"}, {401, "{}"}}, "World rank could not verify the report: HTTP 401",
       "The world rank could not check your points", "Die Weltrangliste konnte deine Punkte nicht prüfen"},
      {{{401, "{}"}, {409, "{}"}, {409, "{}"}}, "World rank could not verify the report: HTTP 409",
       "The world rank could not check your points", "Die Weltrangliste konnte deine Punkte nicht prüfen"},
      {{{401, "{}"}, {503, "{}"}}, "World rank request failed: HTTP 503", "No connection to the world rank",
       "Keine Verbindung zur Weltrangliste"},
  };
  for (const Case& c : cases)
    for (const char* lang : {"en_US.UTF-8", "de_DE.UTF-8"}) {
      TestWorld test;
      Registered(77);
      // Behind the script stands a 500, so a request beyond the planned ones cannot fill the
      // labels.
      RankService service(500, "{}", c.answers);
      RankView view = MakeView(service.Url(), lang);
      StepUntil(test, [&] { return test.log.Count(c.log) > 0; });
      test.Frames(1);
      EXPECT_EQ(view.place->text, "-") << c.log;
      EXPECT_EQ(test.log.Count(c.log), 1) << c.log;
      EXPECT_EQ(view.notice->text, lang[0] == 'e' ? c.english : c.german) << c.log;
      // The planned answers were all fetched, so the controller did not give up early.
      EXPECT_TRUE(service.scripted.empty()) << c.log;
    }
}

}  // namespace
}  // namespace v2::scripts
