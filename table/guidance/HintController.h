// The hint of the table: on request, the next useful step for the local player (the pile to
// draw from, the card to lay and where, the card to discard), shown as a short line with
// frames around the cards and the place it speaks of. It is planned on what the player sees
// and changes nothing; it disappears as soon as the table changes. The hints asked for in a
// game are counted for the game summary.
#pragma once

#include <string>
#include <vector>

#include "ai/TurnHint.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"

namespace rummy {

class GameController;

class HintController : public engine::Behaviour {
 public:
  GameController* table = nullptr;
  engine::SceneObject* bubble = nullptr;
  engine::Text* line = nullptr;
  // Frames for the hinted hand cards (as many as a new group may need) and for the place.
  std::vector<engine::RectTransform*> cardMarks;
  engine::RectTransform* placeMark = nullptr;
  engine::RectTransform* stockPile = nullptr;
  engine::RectTransform* discardPile = nullptr;
  engine::RectTransform* undoControl = nullptr;  // framed when only undo lets the turn end

  // Bound to the hint control and the H key. Nothing happens outside the local player's turn.
  void ShowHint();
  const TurnHint* shownHint() const { return _shown ? &_hint : nullptr; }

 protected:
  void Update() override;

 private:
  std::string TableSignature() const;
  void Hide();
  void PlaceMarks();

  TurnHint _hint;
  bool _shown = false;
  std::string _shownFor;
};

}  // namespace rummy
