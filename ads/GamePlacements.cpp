/*
 * Builds the facade object and fills its placement lists, which must happen before its Start
 * copies them.
 */
#include "ads/GamePlacements.h"

#include "platform/engine/SceneObject.h"

namespace zolb::AdMediator {

AdMediator& CreateAdMediatorObject() {
  auto& facade = engine::SceneObject::Create("AdMediator").AddComponent<AdMediator>();
  facade.interstitials = {kRoundEndPlacement};
  facade.rewardedVideos = {kFreeJokerPlacement};
  return facade;
}

}  // namespace zolb::AdMediator
