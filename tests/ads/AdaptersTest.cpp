/*
 * Drives the AdMob interstitial, rewarded and banner adapters against the simulated network and
 * checks their results, callbacks and log lines. A test scripts the outcome for an ad unit,
 * requests a load and calls Settle, which waits for the network and then steps one-second frames.
 * Shown full-screen ads are reached through AdOverlay, banners through their view and scene
 * object. The log is evidence throughout: it tells a skipped request from a repeated one and shows
 * ad units only in masked form.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/adapters/AdMobBanner.h"
#include "ads/adapters/AdMobInterstitial.h"
#include "ads/adapters/AdMobRewarded.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using namespace zolb::AdMediator;
using adsdk::AdOverlay;
using adsdk::SimulatedNetwork;

constexpr const char* kUnit = "ca-app-pub-0/4711";  // 17 characters
// Masking keeps the last four characters and the length: 17 characters give 13 asterisks and 4711.
const std::string kMasked = std::string(13, '*') + "4711";

struct AdaptersTest : ::testing::Test {
  testing_support::AdsTestWorld ads;
  zolb::core::LogCapture& log = ads.t.log;
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdaptersTest, InterstitialLoadsOnceShowsOnceAndReportsTheClose) {
  auto adapter = std::make_shared<AdMobInterstitial>();
  adapter->Init(kUnit);
  EXPECT_EQ(adapter->ObfuscatedAdUnit(), kMasked);
  adapter->RequestAd([](IInterstitial&) { FAIL() << "a filled load reports no failure"; });
  ads.Settle();
  ASSERT_TRUE(adapter->IsLoaded());
  EXPECT_EQ(log.Count("AdMob interstitial loaded: " + kMasked + ". Mediation class: com.google.ads"), 1);

  // A request while an ad is loaded is only logged; the load count staying at 1 proves that the
  // network was not asked again.
  adapter->RequestAd([](IInterstitial&) {});
  EXPECT_EQ(log.Count("AdMob interstitial already loaded: " + kMasked), 1);
  EXPECT_EQ(SimulatedNetwork::LoadCount(kUnit), 1);

  // Atomic, so that the count holds whichever thread the network reports the close on.
  std::atomic<int> closed{0};
  ASSERT_TRUE(adapter->ShowIntestitial([&] { ++closed; }));
  // Showing uses up the loaded ad at once, while its overlay is still open, so a second show is
  // refused and logged.
  EXPECT_FALSE(adapter->IsLoaded());
  ASSERT_NE(AdOverlay::Shown(), nullptr);
  EXPECT_FALSE(adapter->ShowIntestitial([] {}));
  EXPECT_EQ(log.Count("AdMob interstitial not loaded: " + kMasked), 1);
  // The footer names the network for the player; the adapter's class is for the log.
  std::vector<std::string> texts;
  for (const auto* text : AdOverlay::Shown()->object().GetComponentsInChildren<engine::Text>()) texts.push_back(text->text);
  EXPECT_THAT(texts, testing::Contains("Served by Simulated Ad Network"));
  EXPECT_THAT(texts, testing::Each(testing::Not(testing::HasSubstr("com."))));

  // The player taps the overlay's close button.
  ads.Settle(1);
  // The close goes through the input system at the button's centre, which also covers the button's
  // place and wiring, unlike the direct Close() calls in the rewarded tests.
  const auto* button = AdOverlay::Shown()->object().GetComponentsInChildren<engine::Button>().at(0);
  const engine::Vector2 centre = button->object().GetComponent<engine::RectTransform>()->worldRect().center();
  ads.t.world.input().PointerDown(centre);
  ads.t.world.input().PointerUp(centre);
  ads.Settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(log.Count("AdMob ad closed: " + kMasked), 1);
  EXPECT_EQ(AdOverlay::Shown(), nullptr);
  // No line ever names the ad unit in the clear.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kUnit), std::string::npos) << line.text;
}

TEST_F(AdaptersTest, InterstitialFailureRunsTheRequestsCallbackOnceAndTheNextRequestLoadsAnew) {
  SimulatedNetwork::SetScript(kUnit, {.fills = false, .latencyMs = 0, .failureMessage = "No fill"});
  auto adapter = std::make_shared<AdMobInterstitial>();
  adapter->Init(kUnit);
  int failures = 0;
  IInterstitial* failed = nullptr;
  bool onMain = true;
  // These plain variables are written on the network's thread; the checks read them only after
  // Settle has waited for the network to go idle.
  adapter->RequestAd([&](IInterstitial& a) {
    ++failures;
    failed = &a;
    onMain = std::this_thread::get_id() == mainThread;
  });
  ads.Settle();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(failed, adapter.get());
  EXPECT_FALSE(onMain) << "the SDK reports on a thread of its own";
  EXPECT_EQ(log.Count("AdMob failed to load interstitial: " + kMasked + " No fill"), 1);
  EXPECT_FALSE(adapter->IsLoaded());

  // The failure must leave the adapter ready to load again. The second load raises the count to 2,
  // and the first request's callback is not run again for it.
  SimulatedNetwork::SetScript(kUnit, {.fills = true, .latencyMs = 0});
  adapter->RequestAd([](IInterstitial&) {});
  ads.Settle();
  EXPECT_EQ(SimulatedNetwork::LoadCount(kUnit), 2);
  EXPECT_TRUE(adapter->IsLoaded());
  EXPECT_EQ(failures, 1);
}

TEST_F(AdaptersTest, RewardedVideoPassesItsRewardOnceForRewardedAndCompleted) {
  // Three seconds of video against one-second frames: the Settle(2) below ends before the
  // countdown does, and the Settle(3) after it carries the time past it.
  SimulatedNetwork::SetScript(kUnit, {.fills = true, .latencyMs = 0, .videoSeconds = 3});
  auto adapter = std::make_shared<AdMobRewarded>();
  adapter->Init(kUnit);
  EXPECT_FALSE(adapter->ShowRewardedVideo([] {}));
  EXPECT_EQ(log.Count("AdMob rewarded video not loaded: " + kMasked), 1);
  adapter->RequestAd([](IRewardedVideo&) {});
  ads.Settle();
  ASSERT_TRUE(adapter->IsLoaded());
  adapter->RequestAd([](IRewardedVideo&) {});
  EXPECT_EQ(log.Count("AdMob rewarded video already loaded. Skip request: " + kMasked), 1);

  std::atomic<int> rewards{0};
  ASSERT_TRUE(adapter->ShowRewardedVideo([&] { ++rewards; }));
  ads.Settle(2);
  EXPECT_EQ(rewards, 0) << "the countdown has not run out yet";
  ads.Settle(3);
  // The network reports both a reward and a completion, as the two log lines show, yet the action
  // given to the show runs once.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(log.Count("AdMob ad rewarded: " + kMasked), 1);
  EXPECT_EQ(log.Count("AdMob ad completed: " + kMasked), 1);
  AdOverlay::Shown()->Close();
  ads.Settle();
  // Closing after the reward must not pay a second time.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(log.Count("AdMob ad closed: " + kMasked), 1);
}

TEST_F(AdaptersTest, RewardedVideoClosedBeforeItsRewardPassesNothing) {
  auto adapter = std::make_shared<AdMobRewarded>();
  adapter->Init(kUnit);
  adapter->RequestAd([](IRewardedVideo&) {});
  ads.Settle();
  std::atomic<int> rewards{0};
  ASSERT_TRUE(adapter->ShowRewardedVideo([&] { ++rewards; }));
  ads.Settle(1);
  AdOverlay::Shown()->Close();
  // Ten more seconds of frames give a late reward the chance to show itself, had the countdown
  // outlived the overlay.
  ads.Settle(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(log.Count("AdMob ad closed: "), 1);
  EXPECT_EQ(log.Count("AdMob ad rewarded: "), 0);
}

TEST_F(AdaptersTest, OneFailureOfTheSharedVideoReachesEveryRewardedAdapter) {
  SimulatedNetwork::SetDefaultScript({.fills = false, .latencyMs = 0, .failureMessage = "Timeout"});
  auto first = std::make_shared<AdMobRewarded>();
  auto second = std::make_shared<AdMobRewarded>();
  first->Init("unit-0001");
  second->Init("unit-0002");
  int firstFailures = 0;
  // Only the first adapter requests, yet both log the failure, each under its own masked unit:
  // unit-0001 has nine characters, hence five asterisks. The request callback belongs to the first
  // adapter and runs once.
  first->RequestAd([&](IRewardedVideo&) { ++firstFailures; });
  ads.Settle();
  EXPECT_EQ(log.Count("AdMob failed to load rewarded video: *****0001 Timeout"), 1);
  EXPECT_EQ(log.Count("AdMob failed to load rewarded video: *****0002 Timeout"), 1);
  EXPECT_EQ(firstFailures, 1);
}

TEST_F(AdaptersTest, BannerShowsOnlyWhenLoadedAndFailsOverOnce) {
  // The 50 ms delay keeps the load under way when Show is first called, so that the refusal can be
  // seen; an instant answer might arrive before it.
  SimulatedNetwork::SetScript("banner-0001", {.fills = true, .latencyMs = 50});
  auto banner = std::make_shared<AdMobBanner>();
  banner->Init("banner-0001", BannerPosition::BOTTOM);
  EXPECT_EQ(banner->adMobBannerView->position(), adsdk::AdPosition::Bottom);
  EXPECT_FALSE(banner->adMobBannerView->IsVisible()) << "a new banner stays hidden until shown";
  banner->load([] { FAIL(); });
  EXPECT_FALSE(banner->Show());
  EXPECT_EQ(log.Count("Show AdMob banner: "), 0);
  ads.Settle();
  EXPECT_EQ(log.Count("AdMob banner loaded: *******0001 Mediation class: "), 1);
  EXPECT_TRUE(banner->Show());
  EXPECT_TRUE(banner->adMobBannerView->IsVisible());
  auto* strip = ads.t.world.Find("AdBanner");
  ASSERT_NE(strip, nullptr) << "a shown banner is on screen";
  EXPECT_TRUE(strip->activeSelf());
  banner->Hide();
  EXPECT_FALSE(banner->adMobBannerView->IsVisible());
  EXPECT_FALSE(strip->activeSelf());

  // Destroy drops the view and takes its strip out of the scene. Show must then answer false
  // without a view to ask.
  banner->Destroy();
  EXPECT_EQ(banner->adMobBannerView, nullptr);
  EXPECT_EQ(ads.t.world.Find("AdBanner"), nullptr);
  EXPECT_FALSE(banner->Show());
  SimulatedNetwork::SetScript("banner-0001", {.fills = false, .latencyMs = 0, .failureMessage = "No fill"});
  int failures = 0;
  banner->load([&] { ++failures; });  // a load after Destroy makes a new view
  ASSERT_NE(banner->adMobBannerView, nullptr);
  ads.Settle();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(log.Count("Failed to load AdMob banner *******0001: No fill"), 1);
}

}  // namespace
