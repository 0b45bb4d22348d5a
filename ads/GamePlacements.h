// The facade object as the game's scenes place it, with this game's placement names: the
// interstitial shown at round ends and the rewarded video that earns a free joker. The game
// has no banner placement configured. Every scene may place one; the first that starts
// serves the whole run and the others do nothing.
#pragma once

#include "ads/AdMediator.h"

namespace zolb::AdMediator {

inline constexpr const char* kRoundEndPlacement = "round_end";
inline constexpr const char* kFreeJokerPlacement = "free_joker";

AdMediator& CreateAdMediatorObject();

}  // namespace zolb::AdMediator
