#include "app/autoplay/ScreenTaps.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Input.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "table/views/CardController.h"

namespace rummy::autoplay {

namespace {

constexpr float kFullSize = 0.99f;

void Tap(engine::Vector2 screen) { engine::World::Current().input().Tap(screen); }

bool IsWithin(const engine::SceneObject& element, const engine::SceneObject& area) {
  for (const engine::SceneObject* o = &element; o; o = o->parent())
    if (o == &area) return true;
  return false;
}

}  // namespace

bool Offered(const engine::SceneObject& element) {
  if (!element.activeInHierarchy()) return false;
  for (const engine::SceneObject* o = &element; o; o = o->parent())
    if (o->localScale.x < kFullSize) return false;
  return true;
}

engine::SceneObject* FindOffered(const std::string& name) {
  engine::SceneObject* element = engine::World::Current().Find(name);
  return element && Offered(*element) ? element : nullptr;
}

engine::SceneObject* FindOfferedChild(const engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject* element = parent.FindChild(name);
  return element && Offered(*element) ? element : nullptr;
}

std::optional<engine::Vector2> ElementTapPoint(const engine::SceneObject& element) {
  const auto* rect = element.GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  // The centre first; where something lies over it, other places of the element, as a
  // finger would find a free spot.
  const engine::Rect area = rect->worldRect();
  for (const engine::Vector2 share : {engine::Vector2{0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}, {0.7f, 0.3f}}) {
    const engine::Vector2 screen{area.x + share.x * area.width, area.y + share.y * area.height};
    const auto* handler = dynamic_cast<const engine::Component*>(engine::Input::HitTest(screen));
    if (handler && &handler->object() == &element) return screen;
  }
  return std::nullopt;
}

bool TapElement(const engine::SceneObject& element) {
  const auto point = ElementTapPoint(element);
  if (point) Tap(*point);
  return point.has_value();
}

std::optional<engine::Vector2> CardTapPoint(const CardController& card, const engine::SceneObject& tapArea) {
  const auto* collider = card.object().GetComponent<engine::Collider2D>();
  const engine::Camera* camera = engine::Camera::main();
  if (!collider || !camera) return std::nullopt;
  // Cards of a row overlap: the right part of a card may lie under its neighbour, so the
  // places are tried from the middle towards the uncovered left edge. A place under a
  // button (a group's button may reach down to the hand) would tap the button.
  const engine::Bounds bounds = collider->bounds();
  for (float share : {0.5f, 0.3f, 0.15f, 0.05f}) {
    const engine::Vector2 world{bounds.min().x + share * bounds.size().x, bounds.center.y};
    if (engine::Physics2D::OverlapPoint(world) != collider) continue;
    const engine::Vector3 point = camera->WorldToScreenPoint({world.x, world.y, bounds.center.z});
    const engine::Vector2 screen{point.x, point.y};
    const auto* handler = dynamic_cast<const engine::Component*>(engine::Input::HitTest(screen));
    if (handler && IsWithin(handler->object(), tapArea)) return screen;
  }
  return std::nullopt;
}

bool TapCard(const CardController& card, const engine::SceneObject& tapArea) {
  const auto point = CardTapPoint(card, tapArea);
  if (point) Tap(*point);
  return point.has_value();
}

}  // namespace rummy::autoplay
