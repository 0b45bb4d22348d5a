/*
 * Starts the ad networks from the remote configuration and then serves the game's requests through
 * mediators kept in static maps by placement name. Start copies the scene's lists and launches the
 * fetch; its completion on a worker thread posts InitializeAdNetworks to the main thread, which
 * parses the settings, sets up the SDK and fills the maps. Requests by index become names through
 * the copied lists, and requests by name look up the map, so until that start is through they find
 * no mediator. The show calls wrap the game's callback first, so that it comes back on the main
 * thread.
 */
#include "ads/AdMediator.h"

#include <chrono>
#include <utility>

#include "ads/ErrorGuard.h"
#include "ads/MainThreadCallbacks.h"
#include "ads/adapters/AdMobRequests.h"
#include "ads/mediators/BannerMediator.h"
#include "ads/mediators/InterstitialMediator.h"
#include "ads/mediators/RewardedMediator.h"
#include "core/Log.h"
#include "core/StringExtensions.h"
#include "helpers/threading/Dispatcher.h"
#include "platform/adsdk/SimulatedNetwork.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"
#include "platform/remoteconfig/RemoteConfig.h"

namespace zolb::AdMediator {

using remoteconfig::RemoteConfig;
using zolb::core::Log;
using zolb::core::StringExtensions;

namespace {

// Values fetched less than this long ago may be served from the configuration's cache.
constexpr std::chrono::minutes kCacheExpiration{5};
// The player's answer to the consent dialog, 1 once accepted.
constexpr const char* kUserConsentKey = "zolb.user_consent";

// `body`'s answer, or false when it raised an error, which is logged.
bool Answer(const std::function<bool()>& body) {
  // Stays false when `body` throws, because the assignment inside the guard is then never reached.
  bool answer = false;
  RunGuarded([&] { answer = body(); });
  return answer;
}

template <class Mediator>
Mediator* Find(const std::map<std::string, std::shared_ptr<Mediator>>& mediators, const std::string& name) {
  // The returned pointer is borrowed: the map's shared_ptr keeps ownership, so it must not be held
  // beyond the call, as a replaced or cleared entry would leave it dangling.
  const auto it = mediators.find(name);
  return it == mediators.end() ? nullptr : it->second.get();
}

// Asks the placement's mediator to load, with the fetch's log lines; errors are logged.
template <class Mediator>
void RequestAd(const std::map<std::string, std::shared_ptr<Mediator>>& mediators, const std::string& name,
               const char* fetchLine, const char* missingLine) {
  RunGuarded([&] {
    Log::Info(fetchLine + name);
    if (auto* mediator = Find(mediators, name))
      mediator->RequestAd();
    else
      Log::Info(missingLine + name);
  });
}

// The remote value under `key` read as T. The parser's message quotes the text, which may hold
// ad unit ids; the error names only the key, so that no id reaches the log in the clear.
template <class T>
T ParseRemoteValue(const std::string& key, const std::string& text) {
  try {
    return T::fromJson(text);
  } catch (const engine::JsonError&) {
    throw engine::JsonError("Remote value " + key + " cannot be read as JSON");
  }
}

}  // namespace

bool AdMediator::initialized = false;
AdMediator* AdMediator::instance = nullptr;
std::optional<AdMediator::Placements> AdMediator::_placements;
std::map<std::string, std::shared_ptr<InterstitialMediator>> AdMediator::_interstitials;
std::map<std::string, std::shared_ptr<RewardedMediator>> AdMediator::_rewards;
// Made at program start and replaced, never emptied, by ResetRun, so the banner calls below need
// no null check even when no banner placement was set up.
std::shared_ptr<BannerMediator> AdMediator::_banner = std::make_shared<BannerMediator>();

void AdMediator::Start() {
  RunGuarded([this] {
    // The copied lists double as the mark that a facade has started, which is why OnDestroy leaves
    // them set.
    if (_placements) return;
    instance = this;
    // Has to come before Initialize: InitializeAdNetworks reads the lists with value(), which
    // throws when they are absent.
    _placements = Placements{interstitials, rewardedVideos, banner};
    engine::World::Current().DontDestroyOnLoad(object());
    Initialize();
  });
}

void AdMediator::OnDestroy() {
  // A facade that found another one started never became `instance`, so its end must not clear the
  // pointer to the serving one.
  if (instance != this) return;
  Log::Debug("OnDestroy");
  instance = nullptr;
}

void AdMediator::ResetRun() {
  initialized = false;
  instance = nullptr;
  _placements.reset();
  _interstitials.clear();
  _rewards.clear();
  _banner = std::make_shared<BannerMediator>();
}

void AdMediator::Initialize() {
  if (initialized) return;
  // Set before the outcome is known, so a failed fetch is not repeated within the run.
  initialized = true;
  Log::Info("Fetching remote config");
  RemoteConfig::Instance().FetchAsync(kCacheExpiration, [](const remoteconfig::FetchResult& result) {
    // A worker thread: only activate, log and post.
    if (result.IsCompleted()) {
      // Activation turns the fetched values into the ones GetString returns, so it must precede
      // the posted start that reads them.
      RemoteConfig::Instance().ActivateFetched();
      Log::Info("Remote config fetched");
      // The guard covers only the posting; InitializeAdNetworks itself runs later on the main
      // thread, outside it.
      RunGuarded([] { Dispatcher::RunOnMainThread(&AdMediator::InitializeAdNetworks); });
    }
    // Checked independently of completion: a result that is completed and also carries an error
    // both starts the networks and logs the error.
    if (!result.error.empty()) {
      Log::Info("Remote config fetch failed");
      Log::Exception(result.error);
    }
  });
}

void AdMediator::InitializeAdNetworks() {
  // No catching here: an error ends the whole start, and the dispatcher logs it.
  const std::string text = RemoteConfig::Instance().GetString(kSettingsKey);
  // Without settings the start ends here with the SDK untouched and both maps empty, so later
  // shows by name answer false.
  if (StringExtensions::IsNullOrEmpty(text)) {
    Log::Info("No mediator settings fetched");
    return;
  }
  // A malformed text throws out of this method before the SDK is initialized, so no mediator is
  // made at all.
  const auto settings = ParseRemoteValue<AdMediatorSettings>(kSettingsKey, text);
  Log::Info("AdMob: initialize for app " + MaskAdUnitId(settings.adMobAppId));
  adsdk::MobileAds::Initialize(settings.adMobAppId);
  // The partner network personalizes its ads only once the player has accepted the consent
  // dialog, which sets the flag again when that happens later.
  adsdk::PartnerNetworkAdapter::SetConsent(engine::PlayerPrefs::GetInt(kUserConsentKey, 0) == 1);
  const Placements& placements = _placements.value();
  InitBanner(placements.banner);
  // An unreadable stack throws through these loops. With interstitials a and b and a broken stack
  // for b, a keeps its mediator, while b and all rewarded videos get none.
  for (const auto& name : placements.interstitials) InitInterstitials(name);
  for (const auto& name : placements.rewardedVideos) InitRewardedVideo(name);
}

std::optional<MediationStack> AdMediator::GetMediationStack(const std::string& name) {
  RemoteConfig::Instance().ActivateFetched();
  // For the placement round_end the key is AdMediator_round_end. An empty value means no stack,
  // whereas a text that cannot be parsed throws.
  const std::string key = kStackKeyPrefix + name;
  const std::string text = RemoteConfig::Instance().GetString(key);
  if (!StringExtensions::IsNullOrEmpty(text)) return ParseRemoteValue<MediationStack>(key, text);
  Log::Info("No remote config for mediation: " + key);
  return std::nullopt;
}

void AdMediator::InitPlacement(const std::string& name, const char* noSettingsLine, const char* initLine,
                               const std::function<void(const MediationStack&)>& setUp) {
  if (StringExtensions::IsNullOrEmpty(name)) return;
  const auto stack = GetMediationStack(name);
  if (!stack) {
    Log::Info(noSettingsLine + name);
    return;
  }
  Log::Info(initLine + name);
  // Runs before this method returns, so the callers' lambdas may capture the name by reference;
  // `setUp` must not keep a reference to the stack, which is a local.
  setUp(*stack);
}

void AdMediator::InitBanner(const std::string& name) {
  // The one banner mediator is initialized in place, where the other two kinds make a new mediator
  // per name.
  InitPlacement(name, "No settings found for banner: ", "Init mediator for banner: ",
                [](const MediationStack& stack) { _banner->Init(stack); });
}

void AdMediator::InitInterstitials(const std::string& name) {
  InitPlacement(name, "No settings found for interstitial video: ", "Init mediator for interstitial: ",
                [&name](const MediationStack& stack) {
                  auto mediator = std::make_shared<InterstitialMediator>();
                  mediator->Init(stack, name);
                  // Stored only after Init has returned, so an Init that throws leaves no
                  // half-made mediator to be found. A name listed twice ends up with the later
                  // mediator.
                  _interstitials[name] = std::move(mediator);
                });
}

void AdMediator::InitRewardedVideo(const std::string& name) {
  InitPlacement(name, "No settings found for rewarded video: ", "Init mediator for rewarded video: ",
                [&name](const MediationStack& stack) {
                  auto mediator = std::make_shared<RewardedMediator>();
                  mediator->Init(stack);
                  // Stored last for the same reason as an interstitial: after a throwing Init the
                  // name stays absent and requests for it are logged as not initialized.
                  _rewards[name] = std::move(mediator);
                });
}

void AdMediator::FetchAsyncInterstitials() {
  if (!_placements) return;
  RunGuarded([] {
    // Each request has its own guard inside RequestAd, so an error in one placement does not keep
    // the following ones from being asked.
    for (const auto& name : _placements->interstitials) FetchAsyncInterstitial(name);
  });
}

void AdMediator::FetchAsyncInterstitial(int index) {
  // An index of -1 converts to a huge unsigned position, so at() throws for it just as for one
  // past the end. No guard is active here, so the exception goes to the caller.
  if (_placements) FetchAsyncInterstitial(_placements->interstitials.at(index));
}

void AdMediator::FetchAsyncInterstitial(const std::string& name) {
  RequestAd(_interstitials, name, "Fetch interstitial for: ", "No interstitial mediator initialized: ");
}

void AdMediator::FetchAsyncRewardedVideo(int index) {
  // Before a facade has started the index is not looked at, so even a wrong one is ignored.
  if (_placements) FetchAsyncRewardedVideo(_placements->rewardedVideos.at(index));
}

void AdMediator::FetchAsyncRewardedVideo(const std::string& name) {
  RequestAd(_rewards, name, "Fetch rewarded video for: ", "No mediator for rewarded video initialized: ");
}

bool AdMediator::IsRewardedVideoLoaded(int index) {
  // Tested by hand in place of at(), so that polling with a wrong index gets false and no
  // exception; the unchecked [] below relies on it.
  if (!_placements || index < 0 || static_cast<std::size_t>(index) >= _placements->rewardedVideos.size()) return false;
  return IsRewardedVideoLoaded(_placements->rewardedVideos[index]);
}

bool AdMediator::IsRewardedVideoLoaded(const std::string& name) {
  return Answer([&] {
    auto* mediator = Find(_rewards, name);
    return mediator && mediator->IsLoaded();
  });
}

bool AdMediator::ShowInterstitial(int index, bool force, Action closedAction) {
  // With no facade started this answers false without looking at the index, and the closed action
  // is dropped unrun.
  return _placements && ShowInterstitial(_placements->interstitials.at(index), force, std::move(closedAction));
}

bool AdMediator::ShowInterstitial(const std::string& name, bool force, Action closedAction) {
  // Calling an empty std::function throws std::bad_function_call, so an absent action is replaced
  // by one that logs before it is wrapped.
  if (!closedAction) closedAction = [] { Log::Info("Dummy closed action"); };
  // Wrapped before the mediator gets it, so whatever thread reports the close, the game's action
  // is only posted from there.
  Action closed = ClosedWrapper(std::move(closedAction));
  return Answer([&] {
    auto* mediator = Find(_interstitials, name);
    if (!mediator) {
      Log::Info("No Mediator intialized for: " + name);
      return false;
    }
    if (mediator->ShowInterstitial(force, closed)) return true;
    Log::Info("No interstitials shown for " + name);
    // The closed action is not run here; false tells the caller to go on without waiting for it.
    return false;
  });
}

bool AdMediator::ShowRewardedVideo(int index, Action rewardCallback) {
  return _placements && ShowRewardedVideo(_placements->rewardedVideos.at(index), std::move(rewardCallback));
}

bool AdMediator::ShowRewardedVideo(const std::string& name, Action rewardCallback) {
  // A new wrapper for each show: its used flag covers this show alone, so the next one can earn a
  // reward again.
  Action reward = RewardOnce(std::move(rewardCallback));
  return Answer([&] {
    auto* mediator = Find(_rewards, name);
    if (!mediator) {
      Log::Info("No RewardedMediator intialized for: " + name);
      return false;
    }
    if (mediator->ShowRewardedVideo(reward)) return true;
    Log::Info("No rewarded video shown for " + name);
    return false;
  });
}

void AdMediator::ResetShowTime() {
  if (!_placements) return;
  for (const auto& name : _placements->interstitials) ResetShowTime(name);
}

void AdMediator::ResetShowTime(const std::string& adUnitName) {
  if (adUnitName.empty()) return;
  // A placement that got no mediator is passed over without the log line that the fetch and show
  // calls write.
  if (auto* mediator = Find(_interstitials, adUnitName)) mediator->ResetShowTime();
}

void AdMediator::LoadBanner() {
  RunGuarded([] { _banner->RequestAd(); });
}

void AdMediator::ShowBanner() {
  RunGuarded([] { _banner->ShowBanner(); });
}

void AdMediator::HideBanner() {
  RunGuarded([] { _banner->HideBanner(); });
}

void AdMediator::DestroyBanner() {
  RunGuarded([] { _banner->DestroyBanner(); });
}

// Covers the banner and the interstitials; the rewarded adapters' interface has no Destroy. The
// mediators stay in their maps, so later requests still reach them.
void AdMediator::DestroyAds() {
  Log::Info("Destroy ads");
  _banner->DestroyBanner();
  for (const auto& [name, mediator] : _interstitials) mediator->Destroy();
}

}  // namespace zolb::AdMediator
