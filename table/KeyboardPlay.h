// The whole turn from the keyboard. Before the draw, the arrow keys mark the stock or the
// discard pile and Enter (or Space) takes its card; after it, Left and Right choose the hand
// card (selected as a tap selects it), Up and Down mark one of the places the table offers
// for it (a group's front or end, a joker to swap, a free place, the discard), and Enter
// presses that place's button. Shortcut keys press the table's other controls. Every key
// ends in the button or tap it stands for, so the keyboard plays by exactly the same rules,
// undo entries and refreshes.
#pragma once

#include <utility>
#include <vector>

#include "helpers/view/TransformScaler.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Input.h"

namespace rummy {

class GameController;

class KeyboardPlay : public engine::Behaviour {
 public:
  GameController* table = nullptr;
  // The frames that mark the chosen pile or place and the chosen hand card.
  engine::RectTransform* targetMark = nullptr;
  engine::RectTransform* cardMark = nullptr;
  engine::RectTransform* stockPile = nullptr;
  engine::RectTransform* discardPile = nullptr;
  // Keys that press a control of the table (undo, sort, hint, ...).
  std::vector<std::pair<engine::Key, engine::Button*>> shortcuts;
  // Panels that lie over the table (dialogs, the tutorial): while one is shown the keys leave
  // the table alone. `keyHelp` is one too, but its own key still closes it.
  std::vector<engine::SceneObject*> blockers;
  engine::SceneObject* keyHelp = nullptr;

  // The place marked now: the pile before the draw, an offered button after it; none.
  const engine::SceneObject* MarkedTarget() const;

 protected:
  void Update() override;

 private:
  void MoveCardChoice(int step);
  void MoveTargetChoice(int step);
  void Activate();
  void ShowMarks();
  // The buttons that the table offers for the selected card, groups left to right.
  std::vector<TransformScaler*> OfferedPlaces() const;
  bool BeforeDraw() const;
  bool TableCovered() const;

  int _pile = 0;  // 0 stock, 1 discard pile, marked before the draw
  TransformScaler* _place = nullptr;
};

}  // namespace rummy
