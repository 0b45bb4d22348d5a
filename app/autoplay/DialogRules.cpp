#include "app/autoplay/DialogRules.h"

namespace rummy::autoplay {

namespace {

constexpr DialogRule kRules[] = {
    {"AdOverlay", "Close"},                // an interstitial after the round end
    {"Rating dialog", "Rating later"},     // over the menu after a won game
    {"Exit dialog", "Exit cancel"},        // the menu's leave question: the run goes on
    {"Round end dialog", "Round end ok"},  // the round's result
    {"Winner dialog", "Winner ok"},        // the end of the game, back to the menu
    {"Loser dialog", "Loser ok"},
};

}  // namespace

std::span<const DialogRule> DialogRules() { return kRules; }

}  // namespace rummy::autoplay
