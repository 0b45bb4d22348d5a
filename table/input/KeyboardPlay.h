// The whole turn from the keyboard. Before the draw, Left and Right mark the stock or the
// discard pile and Enter (or Space) takes its card; after it, Left and Right choose the hand
// card (selected as a tap selects it). Down (or Tab) and Up (or Shift+Tab) go through the
// places in screen order: the piles before the draw, after it the places the table offers for
// the chosen card (a group's front or end, a joker to swap, a free place, the discard), column
// by column from the left and top to bottom in a column; then the table's own controls in
// reading order; Enter presses the marked one. Shortcut keys press the table's other controls.
// Every key ends in the button or tap it stands for, so the keyboard plays by exactly the same
// rules, undo entries and refreshes. While a dialog lies over the table, KeyFocus has the keys.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Input.h"

namespace rummy {

class GameController;

class KeyboardPlay : public engine::Behaviour {
 public:
  GameController* table = nullptr;
  // The frames that mark the chosen pile, place or control and the chosen hand card.
  engine::RectTransform* targetMark = nullptr;
  engine::RectTransform* cardMark = nullptr;
  engine::RectTransform* stockPile = nullptr;
  engine::RectTransform* discardPile = nullptr;
  // Keys that press a control of the table (undo, sort, hint, the jokers, ...).
  std::vector<std::pair<engine::Key, engine::Selectable*>> shortcuts;
  // The table's controls that Up, Down and Tab reach after the places, in any order.
  std::vector<engine::Selectable*> controls;
  // The key list, a dialog of its own; the key that opens it also closes it.
  engine::SceneObject* keyHelp = nullptr;

  // What is marked now: a pile before the draw, an offered place, a control; none.
  const engine::SceneObject* MarkedTarget() const;

 protected:
  void Update() override;

 private:
  void MoveCardChoice(int step);
  void MoveTargetChoice(int step);
  void Activate();
  void ShowMarks();
  // The piles before the draw, else the buttons offered for the selected card, in column order.
  std::vector<engine::SceneObject*> Places() const;
  // The places, then the shown controls in reading order.
  std::vector<engine::SceneObject*> Ring() const;
  bool BeforeDraw() const;

  const engine::SceneObject* _marked = nullptr;
};

}  // namespace rummy
