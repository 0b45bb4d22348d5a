// The local player's hand: the cards face up in one row over the hand area, each nearer the
// viewer than its left neighbour, and the taps on the area that select a card.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "rules/GameState.h"
#include "table/views/ICardLayout.h"
#include "table/views/TablePlay.h"

namespace rummy {

class PlayerCardsController : public engine::Behaviour, public ICardLayout {
 public:
  TablePlay* table = nullptr;

  std::shared_ptr<engine::Tween> UpdateState(const TableRefresh& refresh);
  // None for an empty hand.
  std::shared_ptr<engine::Tween> LayoutCards(const std::vector<CardController*>& cards, float seconds) override;
  // A tap on the hand area at a screen position: selects, deselects or switches the card there
  // once the local player has taken the card of the turn.
  void OnPointerClick(engine::Vector2 tap);
  // The hand's card at a screen point of the hand area: the one drawn there; where a finger picks
  // the cards, also the one whose strip of the row (the spread cards' gaps shared by nearness)
  // holds the point. None elsewhere.
  CardController* CardAt(engine::Vector2 screen) const;
  // Selects, deselects or switches to `card` as a tap on it does; false, with nothing changed,
  // while the hand takes no choice (no card taken yet, or not the local player's turn).
  bool ChooseCard(CardController& card);
  bool TakesChoices() const;
};

}  // namespace rummy
