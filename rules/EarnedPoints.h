// One scoring event, queued in the game state until the table has shown it.
#pragma once

#include <cstdint>
#include <map>

namespace rummy::core {

struct EarnedPoints {
  enum class Reason : int32_t {
    NONE = 0,
    GROUP_STARTED = 1,
    GROUP_FINISHED = 2,
    CARD_ADDED_TO_GROUP = 3,
    JOKER_SWAP = 4,
    ROUND_END = 5,
  };

  // Fixed awards by reason. CARD_ADDED_TO_GROUP is listed for completeness: that award is
  // always the card's own points.
  static inline const std::map<Reason, int32_t> POINTS_4_REASON = {
      {Reason::GROUP_STARTED, 20}, {Reason::GROUP_FINISHED, 50}, {Reason::CARD_ADDED_TO_GROUP, 0},
      {Reason::JOKER_SWAP, 20},    {Reason::ROUND_END, 50},
  };

  int32_t points = 0;
  int32_t cardId = 0;
  int32_t playerId = 0;
  Reason reason = Reason::NONE;

  bool operator==(const EarnedPoints&) const = default;
};

}  // namespace rummy::core
