#include "table/input/HeldCard.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/ScreenMarks.h"

namespace rummy {
namespace {

// Nearer the viewer than every card of the table, the raised selection included.
constexpr float kHeldZ = -900;
// Where a card held by a finger rides: its centre this many card heights above the touch.
constexpr float kRideAbove = 0.75f;

engine::Vector3 WorldPoint(engine::Vector2 screen) {
  return engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
}

}  // namespace

bool HeldCard::LeftTapSlop(engine::Vector2 from, engine::Vector2 to) {
  return std::hypot(to.x - from.x, to.y - from.y) >= engine::Device::screen().tapSlop();
}

float HeldCard::RideAbove() { return engine::Device::screen().touch ? kRideAbove : 0; }

void HeldCard::Take(CardController& card, engine::Vector2 pressedAt) {
  _card = &card;
  const engine::Vector3 pointer = WorldPoint(pressedAt);
  engine::Vector3 centre = card.object().position();
  // Its lower edge a quarter of its height over the touch.
  if (engine::Device::screen().touch)
    centre = WorldPoint({pressedAt.x, pressedAt.y + ScreenRectOf(card).height * RideAbove()});
  _grip = {centre.x - pointer.x, centre.y - pointer.y, 0};
}

void HeldCard::Follow(engine::Vector2 pointer) {
  if (!_card) return;
  const engine::Vector3 world = WorldPoint(pointer);
  _card->HoldAt({world.x + _grip.x, world.y + _grip.y, kHeldZ});
}

engine::Vector2 HeldCard::DropPoint(engine::Vector2 pointer) const {
  if (!engine::Device::screen().touch) return pointer;
  const engine::Vector3 world = WorldPoint(pointer);
  const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({world.x + _grip.x, world.y + _grip.y, 0});
  return {screen.x, screen.y};
}

}  // namespace rummy
