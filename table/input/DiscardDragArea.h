// The pointer on the discard pile: a tap takes its top card as before; the top card dragged
// off the pile follows the pointer, and dropped on the hand it is taken by the same move, rules
// and undo entry as the tap. A refused take says why, and the card flies back to the pile, as
// it does when dropped anywhere else.
#pragma once

#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "table/input/HeldCard.h"

namespace rummy {

class DiscardStapleController;
class GameController;

class DiscardDragArea : public engine::Selectable {
 public:
  GameController* table = nullptr;
  DiscardStapleController* pile = nullptr;
  // Where the card is taken when dropped: the hand.
  const engine::RectTransform* hand = nullptr;

  void OnPointerDown(engine::Vector2 p) override;
  void OnDrag(engine::Vector2 p) override;
  void OnPointerUp(engine::Vector2 p, bool inside) override;

  bool dragging() const { return _held.card() != nullptr; }

 private:
  // The top card is lifted while the local player is on turn; whether it may be taken is
  // the rules' answer at the drop.
  void StartDrag();
  void Drop(engine::Vector2 p);
  void FlyBack();

  bool _pressed = false;
  engine::Vector2 _pressedAt;
  HeldCard _held;
};

}  // namespace rummy
