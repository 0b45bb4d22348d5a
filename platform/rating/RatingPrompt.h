// Stand-in for a mobile rating-prompt package: it decides by its own rules when to ask the
// player for a rating, and asks with a small dialog over the game that opens the store link.
// Its rule: it is asked after every won game; a prompt is due at the third such game and then
// every tenth, until the player has chosen to rate.
#pragma once

#include <string>

namespace rummy {

class RatingPrompt {
 public:
  static constexpr const char* WON_GAMES_KEY = "rating.won_games";
  static constexpr const char* PROMPTED_AT_KEY = "rating.prompted_at";
  static constexpr const char* RATED_KEY = "rating.rated";
  static constexpr int FIRST_PROMPT = 3, PROMPT_INTERVAL = 10;

  // Counts the won game it is asked after and answers whether a prompt is due.
  static bool IsDue();
  // Shows the dialog (it survives scene changes) when a network other than the loopback is up.
  static void PromptIfNetworkReachable();
  static bool NetworkReachable();
  // The store page of the game on this platform; empty where there is none.
  static std::string StoreLink();
};

}  // namespace rummy
