// The local player's reserve of extra jokers and the joker control of the game table. A press
// of the control moves one joker from the reserve into the hand (through onBonusGrantedEvent,
// whose listener the table sets); with an empty reserve it opens the get-more-jokers dialog,
// which offers one joker for watching a rewarded video. The manager sits on that dialog's
// object beside its DialogController.
//
// A joker is never lost: while the table does not accept one (jokerAccepted answers false, as
// during a computer turn or after the round has ended) the reserve keeps its jokers and the
// control is dimmed and does not take taps, and a video's reward earned then goes into the
// reserve instead of the hand.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Event.h"

namespace rummy {
class DialogController;
}

class BonusManager : public engine::Behaviour {
 public:
  using OnBonusGrantedEvent = engine::Event<>;

  static constexpr const char* BONUS_KEY = "bonus";
  static constexpr float LABEL_UPDATE_SECONDS = 1;
  static constexpr float VIDEO_PRELOAD_SECONDS = 60;
  // The opacity of the joker control while the table does not accept a joker.
  static constexpr float DIMMED_ALPHA = 0.45f;

  // Scene data.
  engine::Button* getBonusButton = nullptr;
  engine::Text* labelAvaiableBonus = nullptr;
  engine::Button* rewardedVideoButton = nullptr;
  // Raised each time one joker is granted into the local player's hand.
  OnBonusGrantedEvent onBonusGrantedEvent;
  // Whether the table takes a joker into the hand now; none means always.
  std::function<bool()> jokerAccepted;

  // Jokers in reserve: "bonus", 0 while unset; a write stores at once.
  static int AvailableBonus();
  static void SetAvailableBonus(int value);
  // Adds `amount` jokers to the stored reserve; for grants made where no manager lives.
  static void AddToReserve(int amount);

  // The handlers of the joker control and of the dialog's video button.
  void OnGetBonusClicked();
  void ShowRewardedVideo();
  void Show();
  void Hide();
  // Adds `amount` jokers to the reserve, shows the new count and closes the dialog.
  void BonusPurchased(int amount);
  void UpdateAvailableBonusLabel();
  // Shows the video button exactly when a rewarded video is ready.
  void CheckBonusSourceAvailability();
  // Preloads a rewarded video while the reserve is empty, so one is ready when it is wanted.
  static void FetchInterstitialIfNeeded();
  bool JokerAccepted() const { return !jokerAccepted || jokerAccepted(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  rummy::DialogController& Dialog() const;
  // Interactable and fully opaque exactly while the table accepts a joker.
  void ShowWhetherJokerControlWorks();
  void RewardEarned();

  int _previousJokers = 0;
  // Alive as long as the manager: a video's reward may arrive after the scene has gone.
  std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};
