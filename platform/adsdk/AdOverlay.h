// The full-screen ad of the simulated network, drawn in the game window over everything else:
// a dimmed backdrop, the ad panel and a close button; a rewarded video also counts down the
// seconds until its reward is earned. The overlay lives on the main thread; the ad objects
// turn its callbacks into events on the network's event thread.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Text;
}

namespace adsdk {

class AdOverlay : public engine::Behaviour {
 public:
  enum class Kind { Interstitial, RewardedVideo };
  struct Options {
    Kind kind = Kind::Interstitial;
    std::string networkName;  // shown in the footer
    float videoSeconds = 0;               // rewarded videos only
    std::function<void()> onRewardEarned;  // rewarded videos only
    std::function<void()> onClosed;
  };

  // The overlay's texts by key ("ad_advertisement", "ad_rewarded_video", "ad_headline",
  // "ad_body", "ad_served_by", "ad_reward_in", "ad_reward_earned", "ad_close"; "${0}" stands
  // for the network's name or the seconds). The game gives its own translations; a provider
  // that answers a key with the key itself, and no provider, leave the English text.
  using TextProvider = std::function<std::string(const std::string& key)>;
  static void SetTextProvider(TextProvider provider);

  // Main thread. Builds the overlay on a canvas of its own, made last so it is drawn on top
  // and takes the taps; it survives scene changes until it is closed.
  static AdOverlay& Open(Options options);
  // The overlay on screen, or none.
  static AdOverlay* Shown();

  // What the close button does: removes the overlay and reports the close.
  void Close();
  float remainingSeconds() const { return remaining_; }
  bool rewardEarned() const { return rewardEarned_; }

  ~AdOverlay() override;

 protected:
  void Update() override;

 private:
  void Build();
  void ShowCountdown();

  Options options_;
  float remaining_ = 0;
  bool rewardEarned_ = false, closed_ = false;
  engine::Text* countdown_ = nullptr;
  static AdOverlay* shown_;
  static TextProvider& textProvider();
  static std::string TextOf(const std::string& key, const std::string& value = "");
};

}  // namespace adsdk
