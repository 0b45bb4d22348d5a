/*
 * Runs the interstitial, rewarded and banner mediators against a simulated ad network and a clock
 * the tests move, and judges them by load counts, log lines and return values. A stack of units
 * goes into Init, RequestAd starts the loads, Settle lets them finish, and only then are counts
 * read or ads shown. Load and log counts add up over a test, so later checks expect running totals
 * or compare with a count taken just before.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "ads/mediators/BannerMediator.h"
#include "ads/mediators/InterstitialMediator.h"
#include "ads/mediators/RewardedMediator.h"
#include "platform/adsdk/AdOverlay.h"
#include "tests/ads/AdsTestWorld.h"

namespace {

using namespace zolb::AdMediator;
using adsdk::AdOverlay;
using adsdk::SimulatedNetwork;

MediationStack Stack(float intervalSeconds, std::vector<AdUnit> units) { return {intervalSeconds, std::move(units)}; }
AdUnit AdMob(const std::string& id) { return {"AdMob", "any", id}; }
// A unit of a provider for which the mediators build no adapter; tests mix it in to see that the
// walk passes over it.
AdUnit Other(const std::string& id) { return {"UnityAds", "any", id}; }
// Makes the unit's loads end without an ad. The script must be set after the test world is built
// and before RequestAd.
void Fails(const std::string& id) { SimulatedNetwork::SetScript(id, {.fills = false, .latencyMs = 0}); }

struct MediatorsTest : ::testing::Test {
  testing_support::AdsTestWorld ads;
  // Refers into `ads`, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  zolb::core::LogCapture& log = ads.t.log;
};

TEST_F(MediatorsTest, InterstitialLoadsArePacedFromInit) {
  auto mediator = std::make_shared<InterstitialMediator>();
  mediator->Init(Stack(60, {AdMob("unit-A001"), AdMob("unit-C001")}), "round_end");
  struct Case {
    double time;
    bool loads;
  };
  // 30 s: too early after Init; 61 s: accepted; 90 s: too early after the load at 61 s.
  const Case cases[] = {{30, false}, {61, true}, {90, false}};
  // Total over the cases, because LoadCount does not start again: 0 after 30 s, 1 after 61 s,
  // still 1 after 90 s.
  int expectedLoads = 0;
  for (const Case& c : cases) {
    ads.AdvanceTo(c.time);
    // Counted before the request, so that each case checks only its own line: the count goes from
    // 0 to 1 at 30 s, stays at 1 at 61 s and becomes 2 at 90 s.
    const int skipped = log.Count("round_end: Skip loading interstitial because of short interval");
    mediator->RequestAd();
    ads.Settle(1);
    if (c.loads) ++expectedLoads;
    EXPECT_EQ(SimulatedNetwork::LoadCount("unit-A001"), expectedLoads) << c.time;
    EXPECT_EQ(SimulatedNetwork::LoadCount("unit-C001"), expectedLoads) << c.time;
    EXPECT_EQ(log.Count("round_end: Skip loading interstitial because of short interval"), skipped + (c.loads ? 0 : 1))
        << c.time;
  }
  // One line for the one accepted request, although it loaded two units.
  EXPECT_EQ(log.Count("round_end: loading insteristial(s)"), 1);
}

TEST_F(MediatorsTest, AnIntervalOfZeroRefusesNothing) {
  auto mediator = std::make_shared<InterstitialMediator>();
  mediator->Init(Stack(0, {AdMob("unit-A001")}), "p");
  mediator->RequestAd();
  ads.Settle();
  EXPECT_TRUE(mediator->ShowInterstitial(false, [] {}));
  EXPECT_EQ(SimulatedNetwork::LoadCount("unit-A001"), 1);
}

TEST_F(MediatorsTest, ForcedShowsSkipThePacingAndTheNextAdapterWithAnAdShows) {
  auto mediator = std::make_shared<InterstitialMediator>();
  mediator->Init(Stack(60, {AdMob("unit-A001"), AdMob("unit-C001")}), "round_end");
  ads.AdvanceTo(61);
  mediator->RequestAd();
  ads.Settle(1);
  mediator->ResetShowTime();
  const double reset = ads.t.world.time();

  ads.AdvanceTo(reset + 5);
  std::atomic<int> closed{0};
  // Only 5 s of the 60 s interval have passed since the reset; the first argument, true, forces
  // the show past the pacing.
  ASSERT_TRUE(mediator->ShowInterstitial(true, [&] { ++closed; }));
  EXPECT_EQ(log.Count("AdMob show interstitial: *****A001"), 1);
  AdOverlay::Shown()->Close();
  ads.Settle(1);
  EXPECT_EQ(closed, 1);

  const double forcedAt = reset + 5;
  ads.AdvanceTo(forcedAt + 10);
  // Now 15 s after the reset and 10 s after the forced show, so an unforced show is refused and
  // logged once.
  EXPECT_FALSE(mediator->ShowInterstitial(false, [] {}));
  EXPECT_EQ(log.Count("round_end: Skip show interstitial because of short interval"), 1);

  // The first adapter's ad was shown; the second one still holds its own.
  ads.AdvanceTo(forcedAt + 61);
  ASSERT_TRUE(mediator->ShowInterstitial(false, [] {}));
  // The walk starts at the first adapter again, finds it empty since the forced show, and goes on
  // to the second.
  EXPECT_EQ(log.Count("AdMob interstitial not loaded: *****A001"), 1);
  EXPECT_EQ(log.Count("AdMob show interstitial: *****C001"), 1);
  EXPECT_EQ(log.Lines().back().text, "round_end: show interstitial");
  EXPECT_EQ(mediator->lastShownTime, ads.t.world.time());
  AdOverlay::Shown()->Close();
  ads.Settle(1);
  // Forcing skips the interval but needs a loaded ad: both were shown and no request followed.
  EXPECT_FALSE(mediator->ShowInterstitial(true, [] {})) << "nothing is loaded any more";
}

TEST(RewardedMediator, WalkAsksTheAdMobUnitsInOrderUntilOneLoads) {
  struct Case {
    std::vector<std::string> failing;
    std::vector<int> loads;  // of A, C, D
    bool loaded;
  };
  const Case cases[] = {
      {{"A", "C", "D"}, {1, 1, 1}, false},  // every unit fails: the walk ends silently
      {{"A", "C"}, {1, 1, 1}, true},        // D loads after A and C failed, each asked once
      {{"A"}, {1, 1, 0}, true},             // C loads; D is never asked
      {{}, {1, 0, 0}, true},
  };
  for (const Case& c : cases) {
    testing_support::AdsTestWorld world;  // a fresh network and shared video for each case
    for (const auto& id : c.failing) Fails("unit-" + id + "001");
    auto mediator = std::make_shared<RewardedMediator>();
    mediator->Init(Stack(0, {AdMob("unit-A001"), Other("unit-B001"), AdMob("unit-C001"), AdMob("unit-D001")}));
    mediator->RequestAd();
    world.Settle(6);
    // The number of failing units (3, 2, 1 or 0) differs in each case, so it names the case in a
    // failure message.
    EXPECT_EQ(SimulatedNetwork::LoadCount("unit-A001"), c.loads[0]) << c.failing.size();
    EXPECT_EQ(SimulatedNetwork::LoadCount("unit-B001"), 0) << "another provider's unit gets no adapter";
    EXPECT_EQ(SimulatedNetwork::LoadCount("unit-C001"), c.loads[1]) << c.failing.size();
    EXPECT_EQ(SimulatedNetwork::LoadCount("unit-D001"), c.loads[2]) << c.failing.size();
    EXPECT_EQ(mediator->IsLoaded(), c.loaded) << c.failing.size();
  }
}

TEST_F(MediatorsTest, BannerWalkFallsBackAndShowKeepsToTheShownBanner) {
  auto mediator = std::make_shared<BannerMediator>();
  mediator->Init(Stack(0, {AdMob("unit-A001"), Other("unit-B001"), AdMob("unit-C001")}));
  // Nothing has been requested yet, so there is no banner to find.
  EXPECT_FALSE(mediator->ShowBanner());
  EXPECT_EQ(log.Count("Show banner failed: No banners loaded"), 1);

  Fails("unit-A001");
  mediator->RequestAd();
  ads.Settle();
  EXPECT_EQ(SimulatedNetwork::LoadCount("unit-A001"), 1);
  EXPECT_EQ(SimulatedNetwork::LoadCount("unit-B001"), 0);
  EXPECT_EQ(SimulatedNetwork::LoadCount("unit-C001"), 1);
  // One line for each unit asked: the first for A, which fails, the second for C.
  EXPECT_EQ(log.Count("Request banners"), 2);

  const int searches = log.Count("Show banner");
  EXPECT_TRUE(mediator->ShowBanner());
  EXPECT_EQ(log.Count("Show AdMob banner: *****C001"), 1);
  mediator->HideBanner();
  EXPECT_TRUE(mediator->ShowBanner());
  EXPECT_EQ(log.Count("Show banner"), searches + 1) << "the shown banner is shown again without a search";

  // Hiding kept the banner for the next show; destroying gives it up. It also hides the shown
  // banner first, which makes the second "Hide banner" line.
  mediator->DestroyBanner();
  EXPECT_EQ(log.Count("Hide banner"), 2);
  EXPECT_EQ(mediator->currentShownBanner, nullptr);
  EXPECT_FALSE(mediator->ShowBanner());
  EXPECT_EQ(log.Count("Show banner failed: No banners loaded"), 2);
}

TEST_F(MediatorsTest, AStackWithoutAdMobUnitsServesNothing) {
  const auto stack = Stack(0, {Other("unit-B001")});
  auto interstitial = std::make_shared<InterstitialMediator>();
  interstitial->Init(stack, "p");
  auto rewarded = std::make_shared<RewardedMediator>();
  rewarded->Init(stack);
  interstitial->RequestAd();
  rewarded->RequestAd();
  ads.Settle();
  // Forced, so the refusal can only come from having no ad, not from the pacing.
  EXPECT_FALSE(interstitial->ShowInterstitial(true, [] {}));
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_FALSE(rewarded->ShowRewardedVideo([] {}));
  EXPECT_EQ(SimulatedNetwork::LoadCount("unit-B001"), 0);
}

}  // namespace
