#include "table/HandDragArea.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "table/CardController.h"
#include "table/CardGroupController.h"
#include "table/DiscardStapleController.h"
#include "table/GameController.h"
#include "table/PlayerCardsController.h"
#include "table/ScreenMarks.h"

namespace rummy {
namespace {

// Nearer the viewer than every card of the table, the raised selection included.
constexpr float kHeldZ = -900;
// Where a card held by a finger rides: its centre this many card heights above the touch.
constexpr float kRideAbove = 0.75f;

engine::Vector3 WorldPoint(engine::Vector2 screen) {
  return engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
}

CardController* CardAt(engine::Vector2 screen) {
  const engine::Vector3 world = WorldPoint(screen);
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  return hit ? hit->object().GetComponent<CardController>() : nullptr;
}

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
  _pressed = PlayerCardsController::TakesChoices() ? CardAt(p) : nullptr;
}

void HandDragArea::OnDrag(engine::Vector2 p) {
  if (!_dragged) {
    // Travel shorter than a tap's slop leaves the press a tap.
    if (!_pressed || std::hypot(p.x - _pressedAt.x, p.y - _pressedAt.y) < engine::Device::screen().tapSlop()) return;
    StartDrag();
    if (!_dragged) return;
  }
  const engine::Vector3 world = WorldPoint(p);
  _dragged->HoldAt({world.x + _grip.x, world.y + _grip.y, kHeldZ});
}

void HandDragArea::StartDrag() {
  if (!PlayerCardsController::TakesChoices() || !table || !table->playerController) return;
  CardController* card = std::exchange(_pressed, nullptr);
  // The dragged card is the selected one, so that the table offers its places as for a tap.
  if (CardController::selectedCard != card && !table->playerController->ChooseCard(*card)) return;
  _dragged = card;
  const engine::Vector3 pointer = WorldPoint(_pressedAt);
  engine::Vector3 centre = card->object().position();
  // A finger would cover the card it holds: on a touch screen the card rides above it, its
  // lower edge a quarter of its height over the touch.
  if (engine::Device::screen().touch)
    centre = WorldPoint({_pressedAt.x, _pressedAt.y + ScreenRectOf(*card).height * kRideAbove});
  _grip = {centre.x - pointer.x, centre.y - pointer.y, 0};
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
  Drop(engine::Device::screen().touch ? HeldCardPoint(p) : p);
  _dragged = nullptr;
}

engine::Vector2 HandDragArea::HeldCardPoint(engine::Vector2 pointer) const {
  const engine::Vector3 world = WorldPoint(pointer);
  const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({world.x + _grip.x, world.y + _grip.y, 0});
  return {screen.x, screen.y};
}

std::vector<HandDragArea::DropPlace> HandDragArea::DropPlaces() const {
  std::vector<DropPlace> places;
  if (!table) return places;
  // A joker to swap lies inside its group's area, so it is looked at first.
  for (const CardGroupController* view : table->cardGroups) {
    if (view->middleButton && view->middleButton->Offered() && view->jokerReplaceIndex >= 0 &&
        static_cast<std::size_t>(view->jokerReplaceIndex) < view->cards.size())
      places.push_back({ScreenRectOf(*view->cards[static_cast<std::size_t>(view->jokerReplaceIndex)]),
                        view->middleButton});
  }
  for (const CardGroupController* view : table->cardGroups) {
    const engine::Rect area = ScreenRect(view->object());
    const bool front = view->upperButton && view->upperButton->Offered();
    const bool end = view->bottomButton && view->bottomButton->Offered();
    if (front && end) {
      // Both ends take the card: the upper half of the place is the front.
      const float half = area.height / 2;
      places.push_back({{area.x, area.y + half, area.width, half}, view->upperButton});
      places.push_back({{area.x, area.y, area.width, half}, view->bottomButton});
    } else if (front || end) {
      places.push_back({area, front ? view->upperButton : view->bottomButton});
    }
  }
  if (const DiscardStapleController* discard = table->discardPile;
      discard && discard->buttonAdd && discard->buttonAdd->Offered())
    places.push_back({ScreenRect(discard->object()), discard->buttonAdd});
  return places;
}

void HandDragArea::Drop(engine::Vector2 p) {
  for (const DropPlace& place : DropPlaces())
    if (place.area.Contains(p)) {
      PressButton(*place.button);
      return;
    }
  if (ScreenRect(object()).Contains(p)) {
    MoveWithinHand(p);
    return;
  }
  // Anywhere else: back to its place in the row, and no longer chosen.
  if (CardController::selectedCard == _dragged) _dragged->TriggerSelect(true);
}

void HandDragArea::MoveWithinHand(engine::Vector2 p) {
  std::vector<core::Card>& hand = table->gameState->players[0].cards;
  const auto from = std::find_if(hand.begin(), hand.end(),
                                 [this](const core::Card& c) { return c.id == _dragged->card.id; });
  if (from == hand.end()) return;
  const core::Card moved = *from;
  hand.erase(from);
  // The card goes before the first card whose middle lies right of the drop point.
  const engine::Camera& camera = *engine::Camera::main();
  std::size_t at = 0;
  while (at < hand.size() &&
         camera.WorldToScreenPoint(table->GetCardElementByCardId(hand[at].id).object().position()).x < p.x)
    ++at;
  hand.insert(hand.begin() + static_cast<std::ptrdiff_t>(at), moved);
  // The hand keeps this order until the player sorts it again.
  GameController::KeepHandOrder();
  table->UpdateState();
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
