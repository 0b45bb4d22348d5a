// The dialog that opens the dispensed pile: the pile shows only its top card, so a tap on it
// shows every card of the completed groups cleared from the table, the most recently cleared
// first, in rows as they lay, until OK, a tap on the shade or Escape closes it.
#pragma once

#include <vector>

#include "menus/DialogController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "rules/Card.h"

namespace rummy {

class CompletedGroupsDialog : public engine::Behaviour {
 public:
  static constexpr int CARDS_PER_ROW = 12;
  static constexpr int ROWS = 5;

  DialogController* dialog = nullptr;
  engine::RectTransform* grid = nullptr;
  // "+N" under the grid for the cards that do not fit it, the ones cleared longest ago.
  engine::Text* more = nullptr;
  // The cards' colour symbols, as the table's cards show them.
  bool showColourSymbols = true;

  // Opens with these cards; nothing when there are none.
  void Show(const std::vector<core::Card>& cards);
  void Close();
  bool IsOpen() const;

  // A hidden dialog under `canvas`, named "Completed groups dialog".
  static CompletedGroupsDialog& Build(engine::SceneObject& canvas);
};

}  // namespace rummy
