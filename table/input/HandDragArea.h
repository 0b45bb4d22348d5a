// The pointer on the local player's hand: a tap selects a card as before; a card dragged out
// of the row follows the pointer above everything, the places that accept it light up, and
// dropping it plays the move of the place it lands on (a joker it can replace, the nearer end
// of a group, any free place, the discard pile) through the table, by the same rules, undo
// entries and refreshes as the buttons. A refused drop says why, as a refused tap does, and
// the card flies back. Dropped back on the hand it takes its new place in the row, which the
// hand keeps until the next sort; dropped anywhere else it flies back. On a touch screen the
// card rides above the finger and is dropped where it is seen.
#pragma once

#include <vector>

#include "helpers/view/TransformScaler.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "rules/Move.h"
#include "table/input/HeldCard.h"

namespace rummy {

class CardController;
class CardGroupController;
class GameController;

class HandDragArea : public engine::Selectable {
 public:
  GameController* table = nullptr;
  // Frames that light the places accepting the dragged card, as many as there can be.
  std::vector<engine::RectTransform*> dropMarks;

  void OnPointerDown(engine::Vector2 p) override;
  void OnDrag(engine::Vector2 p) override;
  void OnPointerUp(engine::Vector2 p, bool inside) override;

  bool dragging() const { return _dragged != nullptr; }

 private:
  void StartDrag();
  // On a group's place the card goes to the end nearer the drop, on a free place it starts a
  // group, on the discard pile it ends the turn; a refused drop says why and flies back.
  void Drop(engine::Vector2 p);
  core::Refusal PlayOnGroupPlace(CardGroupController& view, engine::Vector2 p);
  void Answer(core::Refusal refusal);
  void FlyBack();
  void MoveWithinHand(engine::Vector2 p);
  void ShowDropMarks(bool shown);

  CardController* _pressed = nullptr;
  CardController* _dragged = nullptr;
  engine::Vector2 _pressedAt;
  HeldCard _held;
};

}  // namespace rummy
