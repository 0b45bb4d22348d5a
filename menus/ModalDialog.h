// A dialog that owns the Escape key (the phone's back button) while it is open: Escape then
// acts on the topmost open dialog only, which closes itself or ignores it, and never reaches
// what lies behind (a scene's own Escape handling asks other questions). A dialog is open
// while its object is active and shown at more than a sliver of its size. Its shade, a
// window-wide image under it, dims what lies behind and takes the taps meant for it.
#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace engine {
class Image;
class Selectable;
}

class ModalDialog : public engine::Behaviour {
 public:
  static constexpr float SHADE_ALPHA = 0.45f;
  // What Escape does while this dialog is the topmost open one; none ignores it.
  std::function<void()> onEscape;
  // Shown, darker as the dialog grows, whenever the dialog is not shrunk away; none: no shade.
  engine::Image* shade = nullptr;
  // The control the keyboard chooses first when the dialog opens; none: its first in reading
  // order (KeyFocus).
  engine::Selectable* firstChoice = nullptr;

  bool IsOpen() const;
  // The open dialog drawn over all other open ones, or none.
  static ModalDialog* Topmost();
  // Gives an Escape to the topmost open dialog; false when no dialog is open (nor an ad, which
  // covers everything until it is closed).
  static bool TakeEscape();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};
