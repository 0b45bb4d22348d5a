// Where a view puts its cards: every layout moves the given card views to their places in one
// animation of `seconds` and tells which side they show.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Tween.h"

namespace rummy {

class CardController;

class ICardLayout {
 public:
  virtual ~ICardLayout() = default;
  // The moves of the cards, or none when there is nothing to move.
  virtual std::shared_ptr<engine::Tween> LayoutCards(const std::vector<CardController*>& cards, float seconds) = 0;
};

}  // namespace rummy
