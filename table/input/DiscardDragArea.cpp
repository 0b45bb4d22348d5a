/*
 * Tells a tap on the discard pile from a drag of its top card. A press only records its point; the
 * first travel beyond the slop lifts the card into `_held`, later drags move it, and the release
 * either passes a tap to the pile or drops the card. Whether `_held` has a card decides which of
 * the two a release means.
 */
#include "table/input/DiscardDragArea.h"

#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/CardStapleLayout.h"
#include "table/views/DiscardStapleController.h"
#include "table/presentation/GameController.h"

namespace rummy {

void DiscardDragArea::OnPointerDown(engine::Vector2 p) {
  Selectable::OnPointerDown(p);
  _pressed = true;
  _pressedAt = p;
}

void DiscardDragArea::OnDrag(engine::Vector2 p) {
  if (!_held.card()) {
    // Travel shorter than a tap's slop leaves the press a tap.
    if (!_pressed || !HeldCard::LeftTapSlop(_pressedAt, p)) return;
    StartDrag();
    if (!_held.card()) return;
  }
  _held.Follow(p);
}

void DiscardDragArea::StartDrag() {
  // Spent before the checks, so one press gets one try at lifting: when the card can't be lifted,
  // further drags of that press return early.
  _pressed = false;
  if (!table || !table->LocalPlayerOnTurn() || table->game()->discardedCards.empty()) return;
  _held.Take(table->cards().Show(table->game()->discardedCards.back()), _pressedAt);
}

void DiscardDragArea::OnPointerUp(engine::Vector2 p, bool inside) {
  Selectable::OnPointerUp(p, inside);
  _pressed = false;
  if (!_held.card()) {
    if (inside && pile) pile->TakeCardFromStaple();
    return;
  }
  Drop(_held.DropPoint(p));
  _held.Release();
}

void DiscardDragArea::Drop(engine::Vector2 p) {
  if (!hand || !hand->worldRect().Contains(p)) {
    FlyBack();
    return;
  }
  const core::Refusal refusal = table->Play(core::Move::TakeDiscard());
  if (refusal == core::Refusal::None) return;  // the refresh lays the card into the hand
  table->ExplainRefusal(refusal);
  FlyBack();
}

void DiscardDragArea::FlyBack() {
  if (!table || !table->game() || !pile) return;
  if (auto* layout = pile->object().GetComponent<CardStapleLayout>())
    layout->LayoutCards(table->cards().Show(table->game()->discardedCards), table->cardSeconds());
}

}  // namespace rummy
