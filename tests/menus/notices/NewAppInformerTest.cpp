// The new-version notice against a version server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "menus/notices/NewAppInformer.h"
#include "menus/notices/NoticeBuilders.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiBuilder.h"
#include "tests/platform/LoopbackServer.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::RuntimePlatform;
using engine::SceneObject;
using testing_support::TestWorld;

// Names an app for both stores, so whether the notice shows depends on the platform, the debug
// mode and the answer's status, not on a gap in the document.
const char* const kGoodDocument =
    R"({"appleIdentifier":"1234567","androidIdentifier":"com.zolb.rummy2","exitApp":false})";

// Serves version documents by path with a status each; remembers the paths asked for.
struct VersionServer : testing_support::LoopbackServer {
  // For a status in the 300s the body is not a document but the target sent in the Location
  // header.
  struct Answer {
    int status;
    std::string body;
  };
  std::map<std::string, Answer> answers;
  // Guards the list of paths: httplib runs the handler on its own threads while the test reads the
  // list from its thread.
  std::mutex mutex;
  std::vector<std::string> requested;

  explicit VersionServer(std::map<std::string, Answer> answers_) : answers(std::move(answers_)) {
    server.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      // Recorded before the lookup, so a request for a path that has no answer is seen too,
      // although it gets a 404.
      requested.push_back(request.path);
      const auto it = answers.find(request.path);
      if (it == answers.end()) {
        response.status = 404;
        return;
      }
      response.status = it->second.status;
      if (it->second.status / 100 == 3)
        response.set_header("Location", it->second.body);
      else
        response.set_content(it->second.body, "application/json");
    });
    // Comes after the route is registered, so the first request already finds its handler.
    Start();
  }
  // Returns a copy made under the lock, so the caller can compare it while the server goes on
  // running.
  std::vector<std::string> Requested() {
    std::lock_guard lock(mutex);
    return requested;
  }
};

// A seed whose generator's first number is below the chance of a check, or not.
uint64_t SeedThatChecks(bool checks) {
  // Tries 1, 2, 3 and so on, so the same seed is found on each run. There is no upper limit: the
  // search ends only because the chance lies between 0 and 1, which leaves seeds on both sides.
  for (uint64_t seed = 1;; ++seed)
    if ((zolb::core::Random(seed).NextDouble() < NewAppInformer::CHECK_CHANCE) == checks) return seed;
}

// The pointers refer to objects of the scene and own nothing. Build hands out a reference to this
// struct for recording links, so it must stay where it is while the informer can still open one.
struct Notice {
  SceneObject* object;
  NewAppInformer* informer;
  std::vector<std::string> opened;
  bool shown() const { return object->localScale.x == 1 && object->localScale.y == 1; }
};

// The notice on a fresh canvas, checking at its start, with its links kept instead of opened.
void Build(Notice& notice, const std::string& serverUrl, RuntimePlatform platform, bool debugMode,
           bool checks = true) {
  // The flag is static and outlives a test's world; left set by an earlier test, it would keep
  // this informer from asking the server.
  NewAppInformer::alreadyChecked = false;
  auto& canvas = engine::ui::CreateCanvas("Canvas");
  notice.object = &BuildNewAppNotice(canvas);
  notice.informer = notice.object->GetComponent<NewAppInformer>();
  // The settings are made after the notice is built but before a frame is stepped, so the check at
  // the start sees them. Stepping a frame in between would let it run with the defaults.
  notice.informer->serverUrl = serverUrl;
  notice.informer->platform = platform;
  notice.informer->debugMode = debugMode;
  notice.informer->random = zolb::core::Random(SeedThatChecks(checks));
  // Returning true reports the link as opened, and the test reads the addresses from the list
  // afterwards.
  notice.informer->openURL = [&notice](const std::string& url) {
    notice.opened.push_back(url);
    return true;
  };
}

// Steps frames until the request has been handled, for three seconds at most.
void UntilCompleted(TestWorld& test) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The answer arrives in real time, not in frame time, so each frame is followed by a short
  // sleep. Running out of time is no failure here; the caller's own expectations catch it.
  while (test.log.Count("Request completed") == 0 && std::chrono::steady_clock::now() < deadline) {
    test.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  test.Frames(1);
}

TEST(NewAppInformer, ShowsTheNoticeOnlyWhenTheDocumentNamesAnAppForThisPlatform) {
  struct Case {
    const char* name;
    RuntimePlatform platform;
    bool debugMode;
    std::string document;
    bool shown;
  };
  const Case cases[] = {
      {"desktop in debug mode", RuntimePlatform::Other, true, kGoodDocument, true},
      {"desktop", RuntimePlatform::Other, false, kGoodDocument, false},
      {"Android", RuntimePlatform::Android, false, kGoodDocument, true},
      {"Android, empty identifier", RuntimePlatform::Android, false, R"({"androidIdentifier":"","appleIdentifier":"1"})",
       false},
      {"Android, no identifier", RuntimePlatform::Android, false, R"({"appleIdentifier":"1","other":3})", false},
      {"Android, null identifier", RuntimePlatform::Android, false, R"({"androidIdentifier":null})", false},
      {"iPhone", RuntimePlatform::IPhonePlayer, false, R"({"appleIdentifier":"1234567"})", true},
      {"iPhone, empty identifier", RuntimePlatform::IPhonePlayer, false,
       R"({"appleIdentifier":"","androidIdentifier":"a.b"})", false},
  };
  for (const Case& c : cases) {
    TestWorld test;
    // Both paths serve the same document, so only the recorded path tells which one was chosen:
    // debug.json in debug mode, otherwise the one named after the app.
    VersionServer server({{"/versions/debug.json", {200, c.document}},
                          {"/versions/com.zolb.rummy.json", {200, c.document}}});
    Notice notice;
    Build(notice, server.Url("/versions"), c.platform, c.debugMode);
    EXPECT_FALSE(notice.shown());
    UntilCompleted(test);
    EXPECT_EQ(server.Requested(),
              std::vector<std::string>{c.debugMode ? "/versions/debug.json" : "/versions/com.zolb.rummy.json"})
        << c.name;
    // The document counts as read even in the rows where nothing is shown: an empty, absent or
    // null identifier is valid data, merely without an app to offer.
    EXPECT_TRUE(notice.informer->dataFromServer.has_value()) << c.name;
    EXPECT_EQ(notice.shown(), c.shown) << c.name;
  }
}

TEST(NewAppInformer, AFailedOrUnreadableAnswerIsLoggedAndShowsNothing) {
  struct Case {
    const char* name;
    VersionServer::Answer answer;
    const char* logged;
  };
  // The 404 and 500 rows carry a good document, so the status alone must reject them. The wrong
  // type of exitApp spoils the whole document, although its identifier is usable.
  const Case cases[] = {
      {"not found", {404, kGoodDocument}, "New version request failed: HTTP/404"},
      {"server error", {500, kGoodDocument}, "New version request failed: HTTP/500"},
      {"not JSON", {200, "<html>moved</html>"}, "New version document unreadable: "},
      {"empty body", {200, ""}, "New version document unreadable: "},
      {"an array", {200, "[1,2]"}, "New version document unreadable: "},
      {"a member of the wrong type", {200, R"({"androidIdentifier":"a.b","exitApp":"yes"})"},
       "New version document unreadable: "},
      // The document's new place is not followed: the answer is the redirect itself.
      {"a redirect", {302, "/moved/debug.json"}, "New version document unreadable: "},
  };
  for (const Case& c : cases) {
    TestWorld test;
    // The redirect's target holds a good document, so following it would show the notice and add a
    // second path to the list.
    VersionServer server({{"/versions/debug.json", c.answer}, {"/moved/debug.json", {200, kGoodDocument}}});
    Notice notice;
    Build(notice, server.Url("/versions"), RuntimePlatform::Other, true);
    UntilCompleted(test);
    EXPECT_EQ(server.Requested(), std::vector<std::string>{"/versions/debug.json"}) << c.name;
    EXPECT_EQ(test.log.Count(c.logged), 1) << c.name;
    EXPECT_FALSE(notice.informer->dataFromServer.has_value()) << c.name;
    EXPECT_FALSE(notice.shown()) << c.name;
  }
}

TEST(NewAppInformer, AnUnreachableServerIsLogged) {
  TestWorld test;
  std::string url;
  {
    // Starting a server and letting it go at the end of the block yields a well-formed address
    // whose port has just been given up.
    VersionServer closed({});
    url = closed.Url("/versions");
  }  // nothing listens there any more
  Notice notice;
  Build(notice, url, RuntimePlatform::Other, true);
  UntilCompleted(test);
  EXPECT_EQ(test.log.Count("New version request failed: "), 1);
  EXPECT_FALSE(notice.shown());
}

TEST(NewAppInformer, ChecksAtOneStartInTenAndOncePerRun) {
  TestWorld test;
  VersionServer server({{"/versions/debug.json", {200, kGoodDocument}}});
  Notice unlucky;
  Build(unlucky, server.Url("/versions"), RuntimePlatform::Other, true, false);
  test.Frames(3);
  // A draw that decides against checking leaves the flag unset, so a later start in the same run
  // may still check.
  EXPECT_FALSE(NewAppInformer::alreadyChecked);

  Notice lucky;
  Build(lucky, server.Url("/versions"), RuntimePlatform::Other, true);
  UntilCompleted(test);
  EXPECT_TRUE(NewAppInformer::alreadyChecked);
  EXPECT_TRUE(lucky.shown());

  // A later start in the same run, say after a scene change, never checks again.
  auto& canvas = engine::ui::CreateCanvas("Later canvas");
  // Set up by hand, because Build would clear the flag this part relies on. The seed is one that
  // would check, so only the flag can hold the informer back.
  auto* later = BuildNewAppNotice(canvas).GetComponent<NewAppInformer>();
  later->serverUrl = server.Url("/versions");
  later->debugMode = true;
  later->random = zolb::core::Random(SeedThatChecks(true));
  test.Frames(3);
  // The single request is the lucky informer's; neither the unlucky nor the later one asked the
  // server.
  EXPECT_EQ(server.Requested().size(), 1u);
}

TEST(NewAppInformer, TheInstallButtonOpensTheStoreAndClosesTheNoticeUnlessTheAppIsToBeLeft) {
  struct Case {
    RuntimePlatform platform;
    bool exitApp;
    std::vector<std::string> opened;
    bool stays;
  };
  // Each document names both apps, so the link shows that the identifier of the right store was
  // used. With exitApp true the notice stays up after the press; otherwise it closes, even where
  // no link is opened.
  const Case cases[] = {
      {RuntimePlatform::Android, false, {"market://details?id=com.zolb.rummy2"}, false},
      {RuntimePlatform::Android, true, {"market://details?id=com.zolb.rummy2"}, true},
      {RuntimePlatform::IPhonePlayer, false, {"itms-apps://itunes.apple.com/app/id1234567"}, false},
      {RuntimePlatform::IPhonePlayer, true, {"itms-apps://itunes.apple.com/app/id1234567"}, true},
      {RuntimePlatform::Other, false, {}, false},  // debug mode: shown, but no store to open
  };
  for (const Case& c : cases) {
    TestWorld test;
    const std::string document = std::string(R"({"appleIdentifier":"1234567","androidIdentifier":"com.zolb.rummy2",)") +
                                 R"("exitApp":)" + (c.exitApp ? "true}" : "false}");
    VersionServer server({{"/versions/debug.json", {200, document}}, {"/versions/com.zolb.rummy.json", {200, document}}});
    Notice notice;
    // Only the desktop row needs debug mode, since without it the notice would not be shown there
    // and there would be nothing to press.
    Build(notice, server.Url("/versions"), c.platform, c.platform == RuntimePlatform::Other);
    UntilCompleted(test);
    ASSERT_TRUE(notice.shown());
    auto* install = test.world.Find("New version install");
    ASSERT_NE(install, nullptr);
    // The press goes through the input at the middle of the button, so the button's wiring is
    // tested along with its action. The frame after it lets the tap be handled.
    test.world.input().Tap(install->GetComponent<engine::RectTransform>()->worldRect().center());
    test.Frames(1);
    EXPECT_EQ(notice.opened, c.opened);
    EXPECT_EQ(notice.shown(), c.stays);
  }
}

}  // namespace
