#include "table/input/HandDragArea.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/views/DiscardStapleController.h"
#include "table/presentation/GameController.h"
#include "table/views/PlayerCardsController.h"
#include "table/views/ScreenMarks.h"

namespace rummy {
namespace {

engine::Rect ScreenRect(const engine::SceneObject& element) {
  return element.GetComponent<engine::RectTransform>()->worldRect();
}

void PressButton(TransformScaler& place) {
  if (auto* button = place.object().GetComponent<engine::Button>(); button && button->IsInteractable())
    button->onClick.Invoke();
}

}  // namespace

void HandDragArea::OnPointerDown(engine::Vector2 p) {
  Selectable::OnPointerDown(p);
  _pressedAt = p;
  _pressed = table && table->playerController && table->playerController->TakesChoices()
                 ? table->playerController->CardAt(p)
                 : nullptr;
}

void HandDragArea::OnDrag(engine::Vector2 p) {
  if (!_dragged) {
    // Travel shorter than a tap's slop leaves the press a tap.
    if (!_pressed || !HeldCard::LeftTapSlop(_pressedAt, p)) return;
    StartDrag();
    if (!_dragged) return;
  }
  _held.Follow(p);
}

void HandDragArea::StartDrag() {
  if (!table || !table->playerController || !table->playerController->TakesChoices()) return;
  CardController* card = std::exchange(_pressed, nullptr);
  // The dragged card is the selected one, so that the table offers its places as for a tap.
  if (table->selection().card() != card && !table->playerController->ChooseCard(*card)) return;
  _dragged = card;
  _held.Take(*card, _pressedAt);
  ShowDropMarks(true);
}

void HandDragArea::OnPointerUp(engine::Vector2 p, bool inside) {
  Selectable::OnPointerUp(p, inside);
  _pressed = nullptr;
  if (!_dragged) {
    if (inside && table && table->playerController) table->playerController->OnPointerClick(p);
    return;
  }
  ShowDropMarks(false);
  Drop(_held.DropPoint(p));
  _dragged = nullptr;
  _held.Release();
}

void HandDragArea::Drop(engine::Vector2 p) {
  // A joker to swap lies inside its group's area, so it is looked at first.
  for (const CardGroupController* view : table->cardGroups)
    if (view->middleButton && view->middleButton->Offered() && view->jokerReplaceIndex >= 0 &&
        static_cast<std::size_t>(view->jokerReplaceIndex) < view->cards.size() &&
        ScreenRectOf(*view->cards[static_cast<std::size_t>(view->jokerReplaceIndex)]).Contains(p)) {
      PressButton(*view->middleButton);
      return;
    }
  for (CardGroupController* view : table->cardGroups)
    if (view->object().activeInHierarchy() && ScreenRect(view->object()).Contains(p)) {
      Answer(PlayOnGroupPlace(*view, p));
      return;
    }
  if (const DiscardStapleController* discard = table->discardPile;
      discard && discard->object().activeInHierarchy() && ScreenRect(discard->object()).Contains(p)) {
    Answer(table->Play(core::Move::Discard(_dragged->card.id)));
    return;
  }
  if (ScreenRect(object()).Contains(p)) {
    MoveWithinHand(p);
    return;
  }
  FlyBack();
}

core::Refusal HandDragArea::PlayOnGroupPlace(CardGroupController& view, engine::Vector2 p) {
  const int32_t cardId = _dragged->card.id;
  // Every free place starts a group, not only the one whose button is offered, and shows it.
  if (!view.Group() || view.cards.empty()) return table->PlayNewGroupAt(cardId, view);
  // The end nearer the drop: the front above the middle of the group's cards, which fill only
  // the top of their place.
  const float middle = (ScreenRectOf(*view.cards.front()).yMax() + ScreenRectOf(*view.cards.back()).y) / 2;
  const bool front = p.y > middle;
  const int32_t groupId = view.cardGroupId;
  const core::Refusal refusal =
      table->Play(front ? core::Move::LayAtFront(cardId, groupId) : core::Move::LayAtEnd(cardId, groupId));
  if (refusal != core::Refusal::CardDoesNotFit) return refusal;
  // A card that fits only the other end goes there.
  const core::Refusal other =
      table->Play(front ? core::Move::LayAtEnd(cardId, groupId) : core::Move::LayAtFront(cardId, groupId));
  return other == core::Refusal::None ? other : refusal;
}

void HandDragArea::Answer(core::Refusal refusal) {
  if (refusal == core::Refusal::None) return;
  table->ExplainRefusal(refusal);
  FlyBack();
}

void HandDragArea::FlyBack() {
  // Back to its place in the row, and no longer chosen.
  if (table->selection().card() == _dragged) _dragged->TriggerSelect(true);
}

void HandDragArea::MoveWithinHand(engine::Vector2 p) {
  // The card goes before the first other card whose middle lies right of the drop point.
  const engine::Camera& camera = *engine::Camera::main();
  std::size_t at = 0;
  for (const core::Card& card : table->game()->players[0].cards) {
    if (card.id == _dragged->card.id) continue;
    if (camera.WorldToScreenPoint(table->cards().ById(card.id).object().position()).x >= p.x) break;
    ++at;
  }
  table->PlaceHandCard(_dragged->card.id, at);
}

void HandDragArea::ShowDropMarks(bool shown) {
  std::vector<engine::Rect> lit;
  if (shown && table) {
    for (const CardGroupController* view : table->cardGroups)
      for (const TransformScaler* button : {view->upperButton, view->middleButton, view->bottomButton})
        if (button && button->Offered()) {
          lit.push_back(ScreenRect(view->object()));
          break;
        }
    if (table->discardPile && table->discardPile->buttonAdd && table->discardPile->buttonAdd->Offered())
      lit.push_back(ScreenRect(table->discardPile->object()));
  }
  for (std::size_t i = 0; i < dropMarks.size(); ++i) {
    if (i < lit.size())
      FrameScreenRect(*dropMarks[i], lit[i]);
    else
      dropMarks[i]->object().SetActive(false);
  }
}

}  // namespace rummy
