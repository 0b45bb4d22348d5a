// The game's one entry point to advertising. The facade object of the first scene that has
// one starts the ad networks: it fetches the remote configuration, reads the network settings
// and one mediation stack per placement, and makes a mediator for every placement that has a
// stack. The game then asks for interstitials and rewarded videos by placement name or by
// position in the facade's placement lists; every request is handed to the placement's
// mediator, and no error of the ad layers below reaches the game.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/Action.h"
#include "ads/RemoteSettings.h"
#include "platform/engine/Component.h"

namespace zolb::AdMediator {

class BannerMediator;
class InterstitialMediator;
class RewardedMediator;

class AdMediator : public engine::Behaviour {
 public:
  // Scene data: the placement names. Position 0 of each list is the one the game uses; an
  // empty banner name means no banner.
  std::vector<std::string> interstitials;
  std::vector<std::string> rewardedVideos;
  std::string banner;

  // Remote configuration keys.
  static constexpr const char* kSettingsKey = "AdMediator_settings";
  static constexpr const char* kStackKeyPrefix = "AdMediator_";

  // Set when the remote fetch has been started; never reset within a run.
  static bool initialized;
  // The facade object that started first; none until then, and again once it is destroyed.
  static AdMediator* instance;

  // Main thread. `index` is a position in the placement lists of the started facade; an index
  // outside the list fails with std::out_of_range (IsRewardedVideoLoaded answers false).
  static void FetchAsyncInterstitials();
  static void FetchAsyncInterstitial(int index);
  static void FetchAsyncInterstitial(const std::string& name);
  static void FetchAsyncRewardedVideo(int index);
  static void FetchAsyncRewardedVideo(const std::string& name);
  static bool IsRewardedVideoLoaded(int index);
  static bool IsRewardedVideoLoaded(const std::string& name);
  // `closedAction` runs on the main thread after the ad has closed; true when one was shown.
  static bool ShowInterstitial(int index, bool force, Action closedAction);
  static bool ShowInterstitial(const std::string& name, bool force, Action closedAction);
  // `rewardCallback` runs on the main thread at most once, when the reward has been earned.
  static bool ShowRewardedVideo(int index, Action rewardCallback);
  static bool ShowRewardedVideo(const std::string& name, Action rewardCallback);
  static void ResetShowTime();
  static void ResetShowTime(const std::string& adUnitName);
  static void LoadBanner();
  static void ShowBanner();
  static void HideBanner();
  static void DestroyBanner();
  void DestroyAds();

  // Forgets the facade, its mediators and the started flag: the state of one application
  // run, for programs (tests) that run the start more than once.
  static void ResetRun();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct Placements {
    std::vector<std::string> interstitials, rewardedVideos;
    std::string banner;
  };

  static void Initialize();
  static void InitializeAdNetworks();
  // Reads the placement's stack and hands it to `setUp`, with the log lines of its kind; a
  // placement without a name is left out silently.
  static void InitPlacement(const std::string& name, const char* noSettingsLine, const char* initLine,
                            const std::function<void(const MediationStack&)>& setUp);
  static void InitBanner(const std::string& name);
  static void InitInterstitials(const std::string& name);
  static void InitRewardedVideo(const std::string& name);
  static std::optional<MediationStack> GetMediationStack(const std::string& name);

  // The lists of the facade that started, kept for the whole run even after that object has
  // gone, so position requests keep working and no later facade takes over.
  static std::optional<Placements> _placements;
  static std::map<std::string, std::shared_ptr<InterstitialMediator>> _interstitials;
  static std::map<std::string, std::shared_ptr<RewardedMediator>> _rewards;
  static std::shared_ptr<BannerMediator> _banner;
};

}  // namespace zolb::AdMediator
