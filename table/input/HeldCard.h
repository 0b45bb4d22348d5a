// A card held by the pointer in a drag: it follows the pointer nearer the viewer than every
// card of the table. On a touch screen it rides above the finger, which would cover it, and is
// dropped where the player sees it rather than under the finger.
#pragma once

#include "platform/engine/Math.h"

namespace rummy {

class CardController;

class HeldCard {
 public:
  // Whether a press at `from` that is now at `to` has moved beyond a tap's slop.
  static bool LeftTapSlop(engine::Vector2 from, engine::Vector2 to);

  // How far above the pointer a held card's centre rides, in card heights: on a touch screen
  // above the finger, else none.
  static float RideAbove();

  // Takes hold of `card`, pressed with the pointer at `pressedAt`.
  void Take(CardController& card, engine::Vector2 pressedAt);
  void Follow(engine::Vector2 pointer);
  // The screen point where the card lands when the pointer is released at `pointer`.
  engine::Vector2 DropPoint(engine::Vector2 pointer) const;
  void Release() { _card = nullptr; }
  CardController* card() const { return _card; }

 private:
  CardController* _card = nullptr;
  engine::Vector3 _grip;  // the card's centre minus the pointer, in world units
};

}  // namespace rummy
