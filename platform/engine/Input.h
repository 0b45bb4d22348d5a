// Pointer and key input of one frame. The front end reports events (mouse and touch arrive as
// one pointer, positions in screen pixels, y up); at the start of each frame the world routes
// them: a press goes to the topmost interactable interface element under the pointer; when no
// interface element is there, a tap goes to the world collider under it (smallest z wins).
// Where a finger meets the controls (FingerSized), each control also takes the touches within
// its touch area, grown to 48 points in each side; where such areas overlap, the control
// nearest the touch wins, and a control under the finger always wins over its neighbours.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class PointerHandler;
class Selectable;
class Collider2D;
class World;
class Component;

// The keys the scenes react to. Escape is also the phone's back button; Undo and Help are what
// the platform offers for them (Ctrl+Z, and F1 or "?", on a desktop); BackTab is Shift+Tab.
enum class Key { Escape, Left, Right, Up, Down, Enter, Space, Backspace, Undo, Help, A, H, S, Tab, BackTab, J };

class Input {
 public:
  // Front-end side: events in the order they happened.
  void PointerMoved(Vector2 screen);
  void PointerDown(Vector2 screen);
  void PointerUp(Vector2 screen);
  void KeyDown(Key key);
  // A whole tap (down and up at one point), as tests and scripted runs use it.
  void Tap(Vector2 screen) {
    PointerDown(screen);
    PointerUp(screen);
  }

  // Events reported and not yet routed: the next frame has input to hand on.
  bool HasPending() const { return !pending_.empty(); }

  // Scene side, during the frame.
  bool GetKeyDown(Key key) const;
  std::optional<Vector2> pointerPosition() const { return pointer_; }

  // The topmost interactable handler at a screen point; none when an interface element that
  // takes no input covers the point or nothing is there. `blocked` tells whether any
  // interface element covers the point.
  static PointerHandler* HitTest(Vector2 screen, bool* blocked = nullptr);

  // Whether a finger meets the controls: on a touch screen, and on any screen whose smaller
  // side is under kSmallScreenPoints points, where a pointer meets a table as small as a phone's.
  static bool FingerSized();
  static constexpr float kSmallScreenPoints = 480;
  // The smallest side of a control's touch area where FingerSized, in points: Android's and
  // the web's smallest comfortable target.
  static constexpr float kTouchSidePoints = 48;
  // A control's touch area: its rectangle, grown about its centre to kTouchSidePoints in each
  // side that is shorter, where FingerSized; the rectangle itself elsewhere.
  static Rect TouchArea(const Rect& drawn);

  // Components about to disappear drop out of the routing state.
  void Forget(const Component& component);

 private:
  friend class World;
  enum class Kind { Move, Down, Up, Key };
  struct Event {
    Kind kind;
    Vector2 position;
    Key key = Key::Escape;
  };
  void Route();  // called by the world at the start of a frame
  void Release(PointerHandler* handler, Vector2 p);
  void UpdateHover();

  std::vector<Event> pending_;
  std::vector<Key> keysDown_;
  std::optional<Vector2> pointer_;
  Vector2 pressedAt_;
  PointerHandler* pressed_ = nullptr;
  Collider2D* pressedCollider_ = nullptr;
  bool pressedWorld_ = false;
  Selectable* hovered_ = nullptr;
};

}  // namespace engine
