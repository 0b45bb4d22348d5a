// The pointer on the local player's hand: a tap selects a card as before; a card dragged out
// of the row follows the pointer above everything, the places that accept it light up, and
// dropping it on one presses that place's button (the front or end of a group, a joker it can
// replace, a free place, the discard pile), so a drag plays by the same rules, undo entries and
// refreshes as the buttons. Dropped back on the hand it takes its new place in the row, which
// the hand keeps until the next sort; dropped anywhere else it flies back. On a touch screen
// the card rides above the finger and is dropped where it is seen.
#pragma once

#include <vector>

#include "helpers/view/TransformScaler.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"

namespace rummy {

class CardController;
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
  // One place that takes the dragged card: where it lies on the screen and its button.
  struct DropPlace {
    engine::Rect area;
    TransformScaler* button;
  };
  std::vector<DropPlace> DropPlaces() const;
  void StartDrag();
  void Drop(engine::Vector2 p);
  // The screen point of the held card's centre while the pointer is at `pointer`: where a
  // card held by a finger is dropped, since that is where the player sees it.
  engine::Vector2 HeldCardPoint(engine::Vector2 pointer) const;
  void MoveWithinHand(engine::Vector2 p);
  void ShowDropMarks(bool shown);

  CardController* _pressed = nullptr;
  CardController* _dragged = nullptr;
  engine::Vector2 _pressedAt;
  engine::Vector3 _grip;  // the card's centre minus the pointer, in world units
};

}  // namespace rummy
