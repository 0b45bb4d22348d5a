/*
 * Queues pointer and key events and, once per Route call, turns them into calls on interface
 * handlers or world colliders. A press fixes its target through HitTest, which walks the canvases'
 * trees; later moves and the release go to that same target, wherever the pointer is by then. A
 * press that no interface element blocks remembers a collider instead, and the release must find
 * the same one. The remembered targets are plain pointers, so Forget has to be told of a component
 * before it goes.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// Logs what a handler throws and returns normally, so one failing handler does not stop the events
// queued behind it.
void Guard(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    zolb::core::Log::Exception(std::string("Tap handler failed: ") + e.what());
  }
}

// One walk over the interface trees in drawing order (parents before children, siblings in
// order): the last element under the point is the one drawn on top; the controls whose touch
// areas reach the point are gathered with their place in that order.
struct HitWalk {
  Vector2 point;
  bool fingerSized = false;
  int order = 0;
  const SceneObject* top = nullptr;
  // Visit numbers elements from 1, so -1 lets each gathered control qualify when nothing lies
  // under the point.
  int topOrder = -1;
  struct Reach {
    const SceneObject* object;
    int order;
    float distance;  // from the point to the control's own rectangle
  };
  std::vector<Reach> reaches;

  // Returning early skips the whole subtree, so an inactive object or a group that lets touches
  // through hides its children from the walk too. Later elements overwrite top, which leaves the
  // one drawn last.
  void Visit(const SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* group = o.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return;
    auto* rect = o.GetComponent<RectTransform>();
    const Rect r = rect ? rect->worldRect() : Rect{};
    const bool inside = rect && r.Contains(point);
    if (o.GetComponent<RectMask>() && !inside) return;  // clipped children cannot be hit
    ++order;
    auto* selectable = o.GetComponent<Selectable>();
    if (inside) {
      auto* graphic = o.GetComponent<Graphic>();
      if ((graphic && graphic->enabled() && graphic->raycastTarget) || selectable) {
        top = &o;
        topOrder = order;
      }
    } else if (fingerSized && selectable && r.width > 0 && r.height > 0 && selectable->IsInteractable() &&
               Input::TouchArea(r).Contains(point)) {
      // The gap to the nearer edge, or 0 within the span: for a control from x 100 to 120 and a
      // point at 90, the three values are 10, 0 and -30, so dx is 10.
      const float dx = std::max({r.x - point.x, 0.0f, point.x - r.xMax()});
      const float dy = std::max({r.y - point.y, 0.0f, point.y - r.yMax()});
      reaches.push_back({&o, order, std::hypot(dx, dy)});
    }
    for (const auto& child : o.children()) Visit(*child);
  }

  // The control whose touch area reaches the point and that is drawn over whatever lies under
  // it (so that a dialog's shade keeps the table's controls out of reach): the nearest, and of
  // equally near ones the one drawn on top.
  const SceneObject* NearestReach() const {
    // Reaches are stored in drawing order, so "<=" lets the later of two equally near controls
    // replace the earlier. With a shade at order 9 on top, a button of order 4 is passed over
    // however near it is.
    const Reach* best = nullptr;
    for (const Reach& reach : reaches)
      if (reach.order > topOrder && (!best || reach.distance <= best->distance)) best = &reach;
    return best ? best->object : nullptr;
  }
};

// Climbs from the element to the nearest ancestor with a handler, so a touch on a button's label
// reaches the button. A control that is not interactable ends the search with null instead of
// passing the touch on to its parents.
PointerHandler* HandlerOf(const SceneObject* top) {
  for (const SceneObject* o = top; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* handler = dynamic_cast<PointerHandler*>(c.get())) {
        auto* selectable = dynamic_cast<Selectable*>(handler);
        return selectable && !selectable->IsInteractable() ? nullptr : handler;
      }
  return nullptr;
}

}  // namespace

void Input::PointerMoved(Vector2 s) { pending_.push_back({Kind::Move, s}); }
void Input::PointerDown(Vector2 s) { pending_.push_back({Kind::Down, s}); }
void Input::PointerUp(Vector2 s) { pending_.push_back({Kind::Up, s}); }
void Input::KeyDown(Key key) { pending_.push_back({Kind::Key, {}, key}); }

bool Input::GetKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

bool Input::FingerSized() {
  const ScreenFacts& screen = Device::screen();
  if (screen.touch) return true;
  const World& w = World::Current();
  const float smaller = static_cast<float>(std::min(w.screenWidth(), w.screenHeight()));
  // A screen of 1280 by 720 pixels at 2 pixels per point has a smaller side of 360 points and
  // counts as small. A size of 0 does not.
  return smaller > 0 && smaller / screen.pixelsPerPoint < kSmallScreenPoints;
}

Rect Input::TouchArea(const Rect& drawn) {
  if (!FingerSized()) return drawn;
  const float side = kTouchSidePoints * Device::screen().pixelsPerPoint;
  // At 1 pixel per point a control of 30 by 60 grows by 9 on the left and right and by 0 above and
  // below, giving 48 by 60.
  const float growX = std::max(0.0f, side - drawn.width) / 2, growY = std::max(0.0f, side - drawn.height) / 2;
  return {drawn.x - growX, drawn.y - growY, drawn.width + 2 * growX, drawn.height + 2 * growY};
}

PointerHandler* Input::HitTest(Vector2 screen, bool* blocked) {
  HitWalk walk;
  walk.point = screen;
  walk.fingerSized = FingerSized();
  for (auto* canvas : World::Current().canvases())
    if (canvas->isActiveAndEnabled() && !canvas->behindWorld) walk.Visit(canvas->object());
  // A handler found directly under the point wins before any neighbour's touch area is considered.
  if (PointerHandler* handler = HandlerOf(walk.top)) {
    if (blocked) *blocked = true;
    return handler;
  }
  const SceneObject* reached = walk.NearestReach();
  // Set even when the result is null: a disabled control or a plain panel still keeps the press
  // from the world behind it.
  if (blocked) *blocked = walk.top || reached;
  return HandlerOf(reached ? reached : walk.top);
}

void Input::Route() {
  keysDown_.clear();
  // The queue is emptied before any handler runs, so events that a handler reports wait for the
  // next call.
  auto events = std::move(pending_);
  pending_.clear();
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Key: keysDown_.push_back(e.key); break;
      case Kind::Move:
        pointer_ = e.position;
        if (pressed_) Guard([&] { pressed_->OnDrag(e.position); });
        break;
      case Kind::Down: {
        pointer_ = e.position;
        pressedAt_ = e.position;
        bool blocked = false;
        pressed_ = HitTest(e.position, &blocked);
        pressedWorld_ = !blocked;
        pressedCollider_ = nullptr;
        if (pressed_) {
          Guard([&] { pressed_->OnPointerDown(e.position); });
        } else if (pressedWorld_) {
          if (Camera* camera = Camera::main()) {
            const Vector3 w = camera->ScreenToWorldPoint({e.position.x, e.position.y, 0});
            pressedCollider_ = Physics2D::OverlapPoint({w.x, w.y});
          }
        }
        break;
      }
      case Kind::Up: {
        // A finger rolls a little as it lifts: a release this near the press is a tap where
        // the press was.
        const float slop = Device::screen().tapSlop();
        // With a slop of 10, a press at (100, 100) released at (103, 104) is 5 away and counts as
        // released at (100, 100).
        const Vector2 at = std::hypot(e.position.x - pressedAt_.x, e.position.y - pressedAt_.y) < slop
                               ? pressedAt_
                               : e.position;
        pointer_ = e.position;
        if (pressed_) {
          Release(pressed_, at);
        } else if (pressedWorld_ && pressedCollider_) {
          Camera* camera = Camera::main();
          const Vector3 w = camera ? camera->ScreenToWorldPoint({at.x, at.y, 0}) : Vector3{};
          // The collider is looked up again at the release, so a tap counts only if the one
          // pressed is still what the point finds.
          if (camera && Physics2D::OverlapPoint({w.x, w.y}) == pressedCollider_) {
            for (const auto& c : pressedCollider_->object().components())
              if (auto* handler = dynamic_cast<WorldTapHandler*>(c.get()))
                Guard([&] { handler->OnWorldTap({w.x, w.y}); });
          }
        }
        pressedWorld_ = false;
        pressedCollider_ = nullptr;
        break;
      }
    }
  }
  // Runs even when no event came, as a control may have moved, appeared or been disabled under a
  // resting pointer.
  UpdateHover();
}

// Clears pressed_ before the handler runs, and tests the point first, so that inside describes the
// interface as it was before OnPointerUp could change it.
void Input::Release(PointerHandler* handler, Vector2 p) {
  pressed_ = nullptr;
  const bool inside = HitTest(p) == handler;
  Guard([&] { handler->OnPointerUp(p, inside); });
}

void Input::UpdateHover() {
  Selectable* now = pointer_ ? dynamic_cast<Selectable*>(HitTest(*pointer_)) : nullptr;
  if (now == hovered_) return;
  if (hovered_) hovered_->hovered_ = false;
  hovered_ = now;
  if (hovered_) hovered_->hovered_ = true;
}

// The casts are needed because a handler or control may be one base among several, at another
// address than the Component. They find the derived type only while the object is still whole, so
// this must be called before its destruction reaches the Component base.
void Input::Forget(const Component& component) {
  auto* c = const_cast<Component*>(&component);
  if (pressed_ && dynamic_cast<PointerHandler*>(c) == pressed_) pressed_ = nullptr;
  if (hovered_ && dynamic_cast<Selectable*>(c) == hovered_) hovered_ = nullptr;
  if (pressedCollider_ && dynamic_cast<Collider2D*>(c) == pressedCollider_) pressedCollider_ = nullptr;
}

}  // namespace engine
