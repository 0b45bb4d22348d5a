// The selected card of one table: at most one card view, which rises a little above its place
// and comes to the front (CardController::TriggerSelect). The views that offer what can be done
// with the card listen to its events; of the free group places only the first offers to start
// a new group with it.
#pragma once

#include <utility>

#include "platform/engine/Event.h"
#include "rules/Card.h"

namespace rummy {

class CardController;

class CardSelection {
 public:
  // Raised once the card is the selected one, and once none is.
  engine::Event<core::Card> selected;
  engine::Event<> deselected;

  CardController* card() const { return _card; }
  // Called by the card view that rises or returns.
  void Select(CardController& view, const core::Card& card) {
    _card = &view;
    selected.Invoke(card);
  }
  void Clear() {
    _card = nullptr;
    _newGroupOffered = false;
    deselected.Invoke();
  }
  // A destroyed view is no longer selected; nobody is told, the table is going.
  void Forget(const CardController& view) {
    if (_card == &view) _card = nullptr;
  }
  // True for the first free group place that asks while the card is selected.
  bool ClaimNewGroupOffer() { return !std::exchange(_newGroupOffered, true); }

 private:
  CardController* _card = nullptr;
  bool _newGroupOffered = false;
};

}  // namespace rummy
