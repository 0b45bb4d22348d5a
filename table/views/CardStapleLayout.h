// The layout of a pile: every card at the pile's place, the top card nearest the viewer. Only
// the top two cards stay shown when their moves have ended, so a pile is cheap to draw however
// high it is.
#pragma once

#include "platform/engine/Component.h"
#include "table/views/ICardLayout.h"

namespace rummy {

class CardStapleLayout : public engine::Behaviour, public ICardLayout {
 public:
  // False for the stock, whose cards stay face down.
  bool showCardForeside = true;

  std::shared_ptr<engine::Tween> LayoutCards(const std::vector<CardController*>& cards, float seconds) override;
};

}  // namespace rummy
