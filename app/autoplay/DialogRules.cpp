#include "app/autoplay/DialogRules.h"

namespace rummy::autoplay {

namespace {

constexpr DialogRule kRules[] = {
    {"AdOverlay", "Close"},                       // an interstitial after the round end
    {"Consent dialog", "Consent accept"},         // over the menu at the first start
    {"Rating dialog", "Rating later"},            // over the menu after a won game
    {"Exit dialog", "Exit cancel"},               // the menu's leave question: the run goes on
    {"New game question", "New game yes"},        // a new game over the one in progress
    {"Free jokers dialog", "Free jokers take"},   // the daily free jokers
    {"Get jokers dialog", "Get jokers close"},    // the offer of jokers for a video
    {"Round end dialog", "Round end ok"},         // the round's result
    {"Tutorial", "Tutorial skip"},                // over the first table of the run
    {"Winner dialog", "Winner ok"},               // the end of the game, back to the menu
    {"Loser dialog", "Loser ok"},
};

}  // namespace

std::span<const DialogRule> DialogRules() { return kRules; }

}  // namespace rummy::autoplay
