// The runs and sets that a hand can lay out as new groups, and the hand ordered by them.
#pragma once

#include <vector>

#include "rules/Card.h"

namespace rummy {

// Every set (one card per colour of a value, filled up with the hand's jokers to three or
// four cards) and every run (a stretch of values in one colour, its gaps filled with jokers)
// of at least three cards, each written from left to right as it lies on the table. With
// `holding`, only the melds that hold that card, in the same order.
std::vector<std::vector<core::Card>> MeldsInHand(const std::vector<core::Card>& hand,
                                                 const core::Card* holding = nullptr);

// The hand arranged so that a player sees what could be laid: the longest meld first, then the
// longest of the cards left, and so on, each written as it would lie on the table; the cards
// that form no meld follow, grouped by colour. Every card of the hand stays, once.
std::vector<core::Card> ArrangedHand(const std::vector<core::Card>& hand);

}  // namespace rummy
