/*
 * Runs the AdMediator facade from its remote configuration to shown ads. FacadeRun serves a
 * document from a loopback server, adds the facade to the scene and steps frames until the fetch
 * is handled; after that, the tests use the facade's static calls, naming a placement by list
 * position or by name. They cover consent, pacing, callbacks on the main thread, calls before the
 * fetch has ended and malformed values. The facade's state is class-wide, so each run relies on
 * AdsTestWorld to reset it before and after.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "ads/AdMediator.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Json.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "tests/ads/AdsTestWorld.h"
#include "tests/ads/ConfigServer.h"

namespace {

using zolb::AdMediator::AdMediator;
using adsdk::AdOverlay;
using engine::Json;
using remoteconfig::RemoteConfig;

const Json kSettings = {{"adMobAppId", "0123456789"}, {"unityAppId", "read and not used"}};
// The 60-second interval is why tests advance the clock by 61 seconds before fetching an
// interstitial.
const Json kInterstitialStack = {
    {"intervalSeconds", 60},
    {"adUnits", Json::array({{{"provider", "AdMob"}, {"type", "interstitial"}, {"adUnitId", "unit-I001"}},
                             {{"provider", "AdMob"}, {"type", "interstitial"}, {"adUnitId", "unit-I002"}}})}};
const Json kRewardedStack = {
    {"adUnits", Json::array({{{"provider", "AdMob"}, {"type", "rewarded"}, {"adUnitId", "unit-R001"}}})}};

// A served document: the values are texts holding JSON, as the configuration service keeps them.
Json Document() {
  return {{"AdMediator_settings", kSettings.dump()},
          {"AdMediator_round_end", kInterstitialStack.dump()},
          {"AdMediator_free_joker", kRewardedStack.dump()},
          {"free_jokers", "3"}};
}

// Kept apart from the gtest fixture so that the table of bad inputs can build a new run for each
// case inside one test.
struct FacadeRun {
  testing_support::AdsTestWorld ads;
  testing_support::ConfigServer server;
  zolb::core::LogCapture& log = ads.t.log;
  const std::thread::id mainThread = std::this_thread::get_id();

  // The scene's facade object, started in the next frame.
  AdMediator& AddFacade(std::vector<std::string> interstitials = {"round_end"},
                        std::vector<std::string> rewarded = {"free_joker"}) {
    auto& facade = engine::SceneObject::Create("AdMediator").AddComponent<AdMediator>();
    // The lists can still be filled after AddComponent, because the facade reads them when it
    // starts in the next frame.
    facade.interstitials = std::move(interstitials);
    facade.rewardedVideos = std::move(rewarded);
    return facade;
  }
  // Starts the facade against the loopback server and waits until the fetch has been handled.
  void StartWith(const Json& document, int status = 200) {
    // The answer and the address must be in place before the facade is added, since its start
    // sends the fetch.
    server.Serve(document.dump(), status);
    RemoteConfig::Instance().SetUrl(server.Url());
    AddFacade();
    // The text is the common beginning of "Remote config fetched" and "Remote config fetch
    // failed", so the wait ends on success and on failure alike. "Fetching remote config" does not
    // match it.
    ASSERT_TRUE(ads.StepUntil([&] { return log.Count("Remote config fetch") > 0; }));
    ads.Settle(3);  // the start of the networks posted to the main thread
  }
};

struct FacadeTest : ::testing::Test, FacadeRun {};

TEST_F(FacadeTest, GivesThePartnerNetworkItsConsentFlagOnceThePlayerHasAccepted) {
  // Set before the start, which hands the flag to the partner network. The next test leaves it
  // unset and expects no consent.
  engine::PlayerPrefs::SetInt("zolb.user_consent", 1);
  StartWith(Document());
  EXPECT_TRUE(adsdk::PartnerNetworkAdapter::HasConsent());
}

TEST_F(FacadeTest, StartsFromTheServedConfigurationAndServesBothPlacements) {
  StartWith(Document());
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(log.Count("Fetching remote config"), 1);
  EXPECT_EQ(log.Count("Remote config fetched"), 1);
  // Ten characters in the app id leave six asterisks before the last four.
  EXPECT_EQ(log.Count("AdMob: initialize for app ******6789"), 1);
  EXPECT_TRUE(adsdk::MobileAds::IsInitialized());
  EXPECT_EQ(adsdk::MobileAds::AppId(), "0123456789");
  EXPECT_FALSE(adsdk::PartnerNetworkAdapter::HasConsent()) << "the player has not accepted the consent dialog";
  EXPECT_EQ(log.Count("Init mediator for interstitial: round_end"), 1);
  EXPECT_EQ(log.Count("Init mediator for rewarded video: free_joker"), 1);
  EXPECT_EQ(log.Count("No settings found"), 0);
  EXPECT_EQ(RemoteConfig::Instance().GetLong("free_jokers"), 3);

  // The facade lives through scene changes.
  ads.t.world.RegisterScene("Game", [](engine::World&) {});
  ads.t.world.LoadScene("Game");
  ads.Settle(1);
  ASSERT_NE(AdMediator::instance, nullptr);

  // Rewarded video of placement 0: the reward reaches the game once, on the main thread.
  EXPECT_FALSE(AdMediator::IsRewardedVideoLoaded(0));
  // Starting the facade loads no rewarded video by itself; the placement has one only after this
  // fetch.
  AdMediator::FetchAsyncRewardedVideo(0);
  ads.Settle(1);
  ASSERT_TRUE(AdMediator::IsRewardedVideoLoaded(0));
  int rewards = 0;
  bool rewardOnMain = false;
  ASSERT_TRUE(AdMediator::ShowRewardedVideo(0, [&] {
    ++rewards;
    rewardOnMain = std::this_thread::get_id() == mainThread;
  }));
  // Eight one-second frames let the video's countdown run out while the overlay stays open.
  ads.Settle(8);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(rewardOnMain);
  AdOverlay::Shown()->Close();
  ads.Settle(1);

  // Interstitial of placement 0, forced as at a round end, once the load pacing allows it.
  ads.AdvanceTo(ads.t.world.time() + 61);
  // AdvanceTo has stepped 61 frames: after 60 of them, 60.5 is still below 61, so one more
  // follows. That puts the clock past the 60-second interval.
  AdMediator::FetchAsyncInterstitials();
  ads.Settle(1);
  EXPECT_EQ(log.Count("Fetch interstitial for: round_end"), 1);
  bool closedOnMain = false;
  ASSERT_TRUE(AdMediator::ShowInterstitial(0, true, [&] { closedOnMain = std::this_thread::get_id() == mainThread; }));
  AdOverlay::Shown()->Close();
  // Waits for the network without stepping a frame, which separates the report of the close from
  // the run of its action.
  adsdk::SimulatedNetwork::WaitIdle();
  EXPECT_FALSE(closedOnMain) << "the closed action waits for the main thread's next frame";
  ads.Settle(1);
  EXPECT_TRUE(closedOnMain);
}

TEST_F(FacadeTest, ADefaultClosedActionIsLoggedOnTheMainThread) {
  StartWith(Document());
  ads.AdvanceTo(ads.t.world.time() + 61);
  AdMediator::FetchAsyncInterstitial("round_end");
  ads.Settle(1);
  // Restarts the pacing between shows, so the unforced show is refused although an ad is loaded;
  // the forced one ignores the pacing.
  AdMediator::ResetShowTime();
  EXPECT_FALSE(AdMediator::ShowInterstitial("round_end", false, nullptr)) << "paced since ResetShowTime";
  // With a null action the facade puts in one that logs a line, which makes the hand-over to the
  // main thread visible here.
  ASSERT_TRUE(AdMediator::ShowInterstitial("round_end", true, nullptr));
  AdOverlay::Shown()->Close();
  adsdk::SimulatedNetwork::WaitIdle();
  EXPECT_EQ(log.Count("Dummy closed action"), 0);
  ads.t.Frames(1);
  EXPECT_EQ(log.Count("Dummy closed action"), 1);
}

TEST_F(FacadeTest, BeforeTheFetchHasEndedNothingIsServed) {
  server.Serve(Document().dump());
  RemoteConfig::Instance().SetUrl(server.Url());
  AddFacade();
  ads.t.Frames(1);  // the start step sends the fetch; its answer comes in a later frame at the earliest
  // The flag says only that the facade has started: it is already true while no placement has a
  // mediator, so the calls below are logged and refused.
  EXPECT_TRUE(AdMediator::initialized);
  EXPECT_FALSE(AdMediator::IsRewardedVideoLoaded(0));
  AdMediator::FetchAsyncRewardedVideo(0);
  EXPECT_EQ(log.Count("Fetch rewarded video for: free_joker"), 1);
  EXPECT_EQ(log.Count("No mediator for rewarded video initialized: free_joker"), 1);
  AdMediator::FetchAsyncInterstitial(0);
  EXPECT_EQ(log.Count("No interstitial mediator initialized: round_end"), 1);
  EXPECT_FALSE(AdMediator::ShowRewardedVideo(0, [] {}));
  EXPECT_EQ(log.Count("No RewardedMediator intialized for: free_joker"), 1);
  // Lets the pending fetch finish, which also shows that the early calls did not keep the mediator
  // from being made.
  ASSERT_TRUE(ads.StepUntil([&] { return log.Count("Init mediator for rewarded video") == 1; }));
}

TEST_F(FacadeTest, PositionsOutsideTheListsAndASecondFacade) {
  EXPECT_FALSE(AdMediator::ShowInterstitial(0, true, [] {})) << "no facade has started";
  EXPECT_FALSE(AdMediator::IsRewardedVideoLoaded(0));
  StartWith(Document());
  AddFacade({"other"}, {"other"});
  ads.Settle(1);
  EXPECT_EQ(log.Count("Fetching remote config"), 1) << "a second facade does nothing";
  // Taken so that the query for position 5 can be shown to add no line: it answers false silently,
  // while a show outside the list throws.
  const auto lines = log.Lines().size();
  EXPECT_FALSE(AdMediator::IsRewardedVideoLoaded(5));
  EXPECT_EQ(log.Lines().size(), lines);
  EXPECT_THROW(AdMediator::ShowInterstitial(3, true, [] {}), std::out_of_range);

  // The lists and mediators are class-wide and outlive the facade object, so a fetch after its
  // destruction still works.
  AdMediator::instance->object().Destroy();
  ads.Settle(1);
  EXPECT_EQ(log.Count("OnDestroy"), 1);
  AdMediator::FetchAsyncRewardedVideo(0);  // the lists stay in force for the run
  ads.Settle(1);
  EXPECT_TRUE(AdMediator::IsRewardedVideoLoaded(0));
}

// Bad remote values: each is logged with its line, leaves its placement without a mediator,
// and every show answers false at once.
TEST(FacadeBadInput, IsLoggedAndEveryShowOfAPlacementWithoutStackAnswersFalse) {
  struct Case {
    std::string name;
    Json document;
    int status;
    std::vector<std::string> logged;
    // The three flags tell how far a start came. Unusable settings stop it before the SDK; an
    // absent stack costs only its own placement; an unreadable stack ends the start after the SDK
    // is already running.
    bool interstitialServed, rewardedServed, sdkInitialized;
  };
  Json noSettings = Document();
  noSettings.erase("AdMediator_settings");
  Json blankSettings = Document();
  // Whitespace alone counts as no settings and logs the same line as an absent value.
  blankSettings["AdMediator_settings"] = " \t ";
  Json brokenSettings = Document();
  // The closing brace is left out to make the text unreadable. The word SECRET in the id lets the
  // last check prove that the log does not repeat the rejected value.
  brokenSettings["AdMediator_settings"] = R"({"adMobAppId": "app-SECRET01")";
  Json noStack = Document();
  noStack.erase("AdMediator_round_end");
  Json brokenStack = Document();
  brokenStack["AdMediator_round_end"] = R"({"adUnits": [{"adUnitId": "unit-SECRET01"})";
  Json unknownProviders = Document();
  // Provider names are compared with their case, so "admob" is unknown. The placement still gets a
  // mediator, but one with nothing to show, hence a different log line from the other cases.
  unknownProviders["AdMediator_round_end"] =
      Json{{"adUnits", Json::array({{{"provider", "admob"}, {"adUnitId", "unit-X001"}}})}}.dump();
  const std::string noMediator = "No Mediator intialized for: round_end";
  const Case cases[] = {
      {"settings absent", noSettings, 200, {"No mediator settings fetched", noMediator}, false, false, false},
      {"settings blank", blankSettings, 200, {"No mediator settings fetched", noMediator}, false, false, false},
      {"settings not JSON", brokenSettings, 200, {"Remote value AdMediator_settings cannot be read as JSON", noMediator}, false, false, false},
      {"stack absent",
       noStack,
       200,
       {"No remote config for mediation: AdMediator_round_end", "No settings found for interstitial video: round_end",
        noMediator},
       false,
       true,
       true},
      // The error ends the whole start: the rewarded placement after it gets no mediator either.
      {"stack not JSON", brokenStack, 200, {"Remote value AdMediator_round_end cannot be read as JSON", noMediator}, false, false, true},
      {"unknown provider only", unknownProviders, 200, {"No interstitials shown for round_end"}, false, true, true},
      {"fetch failed",
       Document(),
       500,
       {"Remote config fetch failed", "Remote config fetch failed: HTTP/500", noMediator},
       false,
       false,
       false},
      {"document not JSON", "[1, 2]", 200, {"Remote config document is not a JSON object", noMediator}, false, false,
       false},
  };
  for (const Case& c : cases) {
    FacadeRun test;  // a fresh run for each case
    // No built-in defaults here: what the server leaves out is absent.
    engine::Resources::SetAssetsDirectory(testing_support::TemporaryPath("no-assets"));
    // The assets directory has to be replaced after the run is built, whose constructor sets the
    // project's own, and before this start; otherwise built-in defaults could stand in for the
    // missing values.
    test.StartWith(c.document, c.status);
    test.ads.Settle(1);
    AdMediator::FetchAsyncInterstitials();
    AdMediator::FetchAsyncRewardedVideo(0);
    test.ads.Settle(1);
    int closed = 0;
    // No case here serves an interstitial, and a refused show must not run the closed action
    // either, so the count stays 0.
    EXPECT_EQ(AdMediator::ShowInterstitial(0, true, [&] { ++closed; }), c.interstitialServed) << c.name;
    EXPECT_EQ(AdMediator::IsRewardedVideoLoaded(0), c.rewardedServed) << c.name;
    test.ads.Settle(1);
    EXPECT_EQ(closed, 0) << c.name;
    // At least one match is asked for, not exactly one, since a shorter text also matches longer
    // lines, as with the two "Remote config fetch failed" entries.
    for (const auto& line : c.logged) EXPECT_GE(test.log.Count(line), 1) << c.name << ": " << line;
    EXPECT_EQ(adsdk::MobileAds::IsInitialized(), c.sdkInitialized) << c.name;
    for (const auto& line : test.log.Lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  }
}

}  // namespace
