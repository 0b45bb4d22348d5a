// The keyboard's way through the controls of whatever lies on top: an ad, else the topmost open
// dialog, else (in a menu) the scene's own controls. Down, Right and Tab choose the next control
// in reading order, Up, Left and Shift+Tab the one before; Enter or Space press the chosen one;
// a chosen slider takes Left and Right for its value, a colour picker for its hue. Escape stays
// with the dialog (ModalDialog).
// The chosen control is the dialog's first choice, or its first control, until a key moves it;
// its frame shows from the first key on.
#pragma once

#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"

namespace rummy {

// Presses a control as a tap on it would: a button's click, a tap area's tap at its centre.
void PressControl(engine::Selectable& control);

// Whether a key moves a choice forwards (+1), backwards (-1) or not (0); `sideways` counts
// Left and Right too.
int ChoiceStep(bool sideways);

class KeyFocus : public engine::Behaviour {
 public:
  // With no dialog open, whether the keys go through the scene's controls (a menu's); the table
  // plays by keys of its own.
  bool sceneControls = true;
  // The scene's control chosen first while no dialog is open; none: its first in reading order.
  engine::Selectable* firstChoice = nullptr;

  const engine::Selectable* chosen() const { return chosen_; }
  // Whether a KeyFocus pressed or moved something in this frame: other key handlers of the
  // scene then leave the keys of this frame alone.
  static bool TookKeysThisFrame();

 protected:
  void Update() override;

 private:
  std::vector<engine::Selectable*> Reachable(const engine::SceneObject* scope) const;
  void ShowMark();

  bool fresh_ = true;  // no choice made yet in this scope
  const engine::SceneObject* scope_ = nullptr;
  engine::Selectable* first_ = nullptr;  // the scope's first choice
  bool moved_ = false;                    // a key moved the choice in this scope
  engine::Selectable* chosen_ = nullptr;
  engine::SceneObject* markCanvas_ = nullptr;
  engine::RectTransform* mark_ = nullptr;
};

}  // namespace rummy
