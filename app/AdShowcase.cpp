#include "app/AdShowcase.h"

#include "ads/GamePlacements.h"
#include "core/Log.h"
#include "platform/engine/World.h"

using zolb::AdMediator::AdMediator;

bool AdShowcase::Parse(const std::string& text, Kind& kind) {
  if (text == "interstitial") kind = Kind::Interstitial;
  else if (text == "rewarded") kind = Kind::RewardedVideo;
  else return false;
  return true;
}

void AdShowcase::Update() {
  // Once a second: the networks start after the remote configuration has arrived, and the
  // interstitial's load pacing refuses loads in the placement's first interval.
  engine::World& world = engine::World::Current();
  const double now = world.time();
  if (shown_) return;
  if (now < nextTry_) {
    world.WakeAt(nextTry_);
    return;
  }
  nextTry_ = now + 1;
  world.WakeAt(nextTry_);
  if (kind == Kind::RewardedVideo) {
    if (!AdMediator::IsRewardedVideoLoaded(0)) {
      AdMediator::FetchAsyncRewardedVideo(0);
      return;
    }
    shown_ = AdMediator::ShowRewardedVideo(0, [] { zolb::core::Log::Info("Showcase: reward earned"); });
    return;
  }
  AdMediator::FetchAsyncInterstitials();
  shown_ = AdMediator::ShowInterstitial(0, true, [] { zolb::core::Log::Info("Showcase: interstitial closed"); });
}
