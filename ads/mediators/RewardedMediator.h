// The mediator of one rewarded-video placement. A load walks the adapters in stack order,
// asking the next one only when the previous one failed; a show takes the first adapter that
// shows.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "ads/RemoteSettings.h"
#include "ads/adapters/AdInterfaces.h"

namespace zolb::AdMediator {

class RewardedMediator : public std::enable_shared_from_this<RewardedMediator> {
 public:
  void Init(const MediationStack& config);
  void RequestAd();
  bool IsLoaded();
  bool ShowRewardedVideo(Action callbackReward);

 private:
  // The position of the next adapter of one walk, shared by the walk's failure callbacks.
  using Cursor = std::shared_ptr<std::size_t>;
  void RequestNextAd(const Cursor& cursor);
  std::vector<std::shared_ptr<IRewardedVideo>> _rewards;
};

}  // namespace zolb::AdMediator
