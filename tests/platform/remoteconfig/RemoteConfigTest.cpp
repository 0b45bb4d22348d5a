/*
 * Runs the remote config client against a test server and a wall clock the tests set by hand. The
 * fixture builds one client per simulated application run, starts an asynchronous fetch and steps
 * frames until the completion reports. Fetched values wait for ActivateFetched and then serve over
 * the built-in defaults, while a later client reuses the earlier document until its age reaches
 * the limit given to FetchAsync. Faulted and cancelled fetches must leave nothing to activate.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/Device.h"
#include "platform/engine/Json.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "tests/ads/ConfigServer.h"
#include "tests/platform/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using remoteconfig::FetchResult;
using remoteconfig::FetchStatus;
using remoteconfig::RemoteConfig;

struct RemoteConfigTest : ::testing::Test {
  testing_support::TestWorld t;
  testing_support::ConfigServer server;
  // Taken while the fixture is built, on the thread that also runs the test body, so a completion
  // can be compared with it.
  const std::thread::id mainThread = std::this_thread::get_id();
  std::chrono::system_clock::time_point now{std::chrono::hours(500000)};

  RemoteConfigTest() { engine::Resources::SetAssetsDirectory(RUMMY_TEST_ASSETS); }

  // A client of one application run, on the test's wall clock.
  std::unique_ptr<RemoteConfig> NewRun(const std::string& url) {
    auto config = std::make_unique<RemoteConfig>();
    config->SetUrl(url);
    // The clock is read through the fixture at each call, so moving now also reaches clients
    // already built; a client must not outlive the fixture.
    config->SetWallClock([this] { return now; });
    return config;
  }
  // Fetches and steps frames until the completion has run; checks it ran off the main thread.
  FetchResult Fetch(RemoteConfig& config) {
    std::mutex mutex;
    std::optional<FetchResult> result;
    bool offMain = false;
    config.FetchAsync(5min, [&](const FetchResult& r) {
      std::lock_guard lock(mutex);
      result = r;
      offMain = std::this_thread::get_id() != mainThread;
    });
    // Gives up after 2000 rounds of one frame and a sleep of at least 1 ms. The lock is held only
    // for the look at the result, since the completion needs the same mutex to deliver it.
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard lock(mutex);
        if (result) break;
      }
      t.Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    std::lock_guard lock(mutex);
    EXPECT_TRUE(result.has_value());
    EXPECT_TRUE(offMain);
    // A missing completion becomes a fault, so callers get a result to check instead of an
    // exception from an empty optional.
    return result.value_or(FetchResult{FetchStatus::Faulted, "no completion"});
  }
};

TEST_F(RemoteConfigTest, WithoutAUrlTheBuiltInDefaultsServeTheAdsAndThreeFreeJokers) {
  auto config = NewRun("");
  EXPECT_TRUE(Fetch(*config).IsCompleted());
  config->ActivateFetched();
  EXPECT_EQ(config->GetLong("free_jokers"), 3);
  const auto settings = engine::Json::parse(config->GetString("AdMediator_settings"));
  EXPECT_FALSE(settings.at("adMobAppId").get<std::string>().empty());
  const auto interstitial = engine::Json::parse(config->GetString("AdMediator_round_end"));
  EXPECT_GT(interstitial.at("intervalSeconds").get<float>(), 0);
  EXPECT_EQ(interstitial.at("adUnits").at(0).at("provider"), "AdMob");
  EXPECT_EQ(engine::Json::parse(config->GetString("AdMediator_free_joker")).at("adUnits").at(0).at("provider"), "AdMob");
  EXPECT_EQ(config->GetString("absent"), "");
  EXPECT_EQ(server.requests(), 0);
}

TEST_F(RemoteConfigTest, FetchedValuesServeOnceActivatedAndAreCachedForFiveMinutesAcrossRuns) {
  // The values try the conversions: the text "5" reads as the number 5, a nested object comes back
  // as compact JSON without the space, and "five" reads as 0.
  server.Serve(R"({"free_jokers": "5", "stack": {"intervalSeconds": 30}, "word": "five"})");
  auto first = NewRun(server.Url());
  ASSERT_TRUE(Fetch(*first).IsCompleted());
  EXPECT_EQ(first->GetLong("free_jokers"), 3) << "fetched values wait for activation";
  EXPECT_TRUE(first->ActivateFetched());
  EXPECT_FALSE(first->ActivateFetched()) << "nothing new since";
  EXPECT_EQ(first->GetLong("free_jokers"), 5);
  EXPECT_EQ(first->GetString("stack"), R"({"intervalSeconds":30})");
  EXPECT_EQ(first->GetLong("word"), 0);
  EXPECT_EQ(first->GetString("AdMediator_settings").empty(), false) << "defaults fill the keys not served";
  // The first client is gone before the later runs, so what they serve without a request comes
  // from what it left behind.
  first.reset();

  // The new document differs in its joker count, which tells the sources apart: 5 is the cached
  // copy, 7 a fresh answer.
  server.Serve(R"({"free_jokers": "7"})");
  struct Case {
    // Both offsets count from the first fetch, while requests is the running total including it,
    // so the order of the cases matters.
    std::chrono::seconds later;
    int requests;
    int64_t jokers;
  };
  // Within five minutes the copy from the earlier run serves; at five minutes it has expired.
  const Case cases[] = {{299s, 1, 5}, {300s, 2, 7}};
  const auto fetchedAt = now;
  for (const Case& c : cases) {
    now = fetchedAt + c.later;
    auto run = NewRun(server.Url());
    ASSERT_TRUE(Fetch(*run).IsCompleted());
    run->ActivateFetched();
    EXPECT_EQ(server.requests(), c.requests) << c.later.count();
    EXPECT_EQ(run->GetLong("free_jokers"), c.jokers) << c.later.count();
  }
}

TEST_F(RemoteConfigTest, FailedFetchesFaultAndLeaveTheDefaults) {
  struct Case {
    std::string body;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {"{}", 404, "Remote config fetch failed: HTTP/404"},
      {"not json", 200, "Remote config document is not a JSON object"},
      {"[1]", 200, "Remote config document is not a JSON object"},
  };
  // The 404 faults although its body is a valid object, and [1] faults although it parses, because
  // only an object can hold keys.
  for (const Case& c : cases) {
    server.Serve(c.body, c.status);
    auto config = NewRun(server.Url());
    const FetchResult result = Fetch(*config);
    EXPECT_TRUE(result.IsFaulted()) << c.body;
    EXPECT_EQ(result.error, c.error) << c.body;
    EXPECT_FALSE(config->ActivateFetched()) << c.body;
    EXPECT_EQ(config->GetLong("free_jokers"), 3) << c.body;
  }
}

TEST_F(RemoteConfigTest, ACancelledFetchReportsCancelled) {
  auto config = NewRun(server.Url());
  std::atomic<int> status{-1};
  config->FetchAsync(5min, [&](const FetchResult& r) { status = static_cast<int>(r.status); });
  config->CancelFetch();
  // No frames are stepped here, so the cancellation has to be reported without them; -1 stands for
  // no report yet.
  for (int i = 0; i < 2000 && status < 0; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(status, static_cast<int>(FetchStatus::Cancelled));
  t.Frames(5);  // the abandoned request's answer changes nothing
  EXPECT_FALSE(config->ActivateFetched());
}

}  // namespace
