/*
 * Manages the player's reserve of jokers, kept in the preferences, and the dialog that offers a
 * rewarded video for another one. A click on the bonus button spends a joker from the reserve or,
 * with none left, opens the dialog. A joker reaches its user through onBonusGrantedEvent; one
 * earned while the table does not accept it goes into the reserve. Timers started in Start keep
 * the label and the preloaded video up to date.
 */
#include "menus/jokers/BonusManager.h"

#include <string>

#include "ads/AdMediator.h"
#include "core/Log.h"
#include "helpers/threading/TimedExecution.h"
#include "menus/DialogController.h"
#include "menus/I18nText.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TweenAnimation.h"

using zolb::AdMediator::AdMediator;
using zolb::core::Log;

namespace {
constexpr const char* kRewardIntoReserve = "Rewarded joker put into the reserve";
}

int BonusManager::AvailableBonus() { return engine::PlayerPrefs::GetInt(BONUS_KEY, 0); }

void BonusManager::SetAvailableBonus(int value) { engine::PlayerPrefs::SetInt(BONUS_KEY, value); }

void BonusManager::AddToReserve(int amount) { SetAvailableBonus(AvailableBonus() + amount); }

void BonusManager::Start() {
  FetchInterstitialIfNeeded();
  rewardedVideoButton->onClick.AddListener([this] { ShowRewardedVideo(); });
  ExecuteWithInterval(*this, [this] { UpdateAvailableBonusLabel(); }, LABEL_UPDATE_SECONDS, LABEL_UPDATE_SECONDS);
  ExecuteWithInterval(*this, &BonusManager::FetchInterstitialIfNeeded, VIDEO_PRELOAD_SECONDS, VIDEO_PRELOAD_SECONDS);
  getBonusButton->onClick.AddListener([this] { OnGetBonusClicked(); });
}

void BonusManager::Update() { ShowWhetherJokerControlWorks(); }

// Lets the weak pointers held by waiting reward callbacks expire, which is how they learn that the
// manager is gone.
void BonusManager::OnDestroy() { _lifetime.reset(); }

void BonusManager::ShowWhetherJokerControlWorks() {
  const bool works = JokerAccepted();
  getBonusButton->interactable = works;
  if (auto* group = getBonusButton->object().GetComponent<engine::CanvasGroup>())
    group->alpha = works ? 1 : DIMMED_ALPHA;
}

void BonusManager::FetchInterstitialIfNeeded() {
  // Only an empty reserve makes the bonus button open the video's dialog, so nothing is loaded
  // while jokers are left.
  if (AvailableBonus() <= 0) AdMediator::FetchAsyncRewardedVideo(0);
}

void BonusManager::OnGetBonusClicked() {
  if (AvailableBonus() <= 0) {
    Show();
    return;
  }
  // Taken from the reserve now, the joker would have no hand to go to.
  if (!JokerAccepted()) {
    Log::Info("Joker kept in reserve: the table does not accept one now");
    return;
  }
  // Stored before the event goes out, so a listener that reads the reserve finds the joker already
  // taken.
  SetAvailableBonus(AvailableBonus() - 1);
  UpdateAvailableBonusLabel();
  onBonusGrantedEvent.Invoke();
}

rummy::DialogController& BonusManager::Dialog() const {
  return *object().GetComponent<rummy::DialogController>();
}

void BonusManager::Show() {
  // Checked before the dialog shows, so that it opens with the video button only if a video is
  // loaded.
  CheckBonusSourceAvailability();
  Dialog().Show();
}

void BonusManager::Hide() { Dialog().Hide(); }

void BonusManager::CheckBonusSourceAvailability() {
  rewardedVideoButton->object().SetActive(AdMediator::IsRewardedVideoLoaded(0));
}

void BonusManager::UpdateAvailableBonusLabel() {
  const int jokers = AvailableBonus();
  if (jokers != _previousJokers) {
    // Only a gain replays the button's animations: going from 1 to 2 does, going from 2 to 1 is
    // just remembered.
    if (_previousJokers < jokers) {
      for (const auto& component : getBonusButton->object().components())
        if (auto* animation = dynamic_cast<engine::TweenAnimation*>(component.get())) animation->Restart();
    }
    _previousJokers = jokers;
  }
  labelAvaiableBonus->text = jokers <= 0 ? I18nText::GetI18nString("get_jokers") : "Joker: " + std::to_string(jokers);
}

void BonusManager::ShowRewardedVideo() {
  // The reward comes on the main thread, but possibly after this manager's scene has gone.
  std::weak_ptr<int> alive = _lifetime;
  AdMediator::ShowRewardedVideo(0, [this, alive] {
    if (!alive.expired()) {
      RewardEarned();
    } else {
      Log::Info(kRewardIntoReserve);
      AddToReserve(1);
    }
    AdMediator::FetchAsyncRewardedVideo(0);
  });
}

void BonusManager::RewardEarned() {
  if (JokerAccepted()) {
    // Handed over directly, the joker never enters the reserve, so the count and its label stay as
    // they are.
    onBonusGrantedEvent.Invoke();
    Hide();
    return;
  }
  Log::Info(kRewardIntoReserve);
  BonusPurchased(1);
}

void BonusManager::BonusPurchased(int amount) {
  AddToReserve(amount);
  UpdateAvailableBonusLabel();
  Hide();
}
