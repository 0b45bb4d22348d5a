// A look at the simulated ads in the running game (rummy --show-ad interstitial|rewarded):
// fetches an ad of the game's placement through the ad facade as soon as the facade lets it,
// and shows it once it is loaded. For screenshots and manual checks of the overlays.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class AdShowcase : public engine::Behaviour {
 public:
  enum class Kind { Interstitial, RewardedVideo };
  static bool Parse(const std::string& text, Kind& kind);

  Kind kind = Kind::Interstitial;

 protected:
  void Update() override;

 private:
  double nextTry_ = 0;
  bool shown_ = false;
};
