// What the views of the table are given: with each refresh the game as it now stands, the card
// views and how long a card takes to move (TableRefresh); and, when the scene is built, the
// table they answer, with moves, and ask between refreshes (TablePlay). The game scene's
// controller is that table, so that no view knows the controller.
#pragma once

#include <optional>

#include "rules/GameState.h"
#include "rules/Move.h"

namespace rummy {

class CardViews;
class CardSelection;

struct TableRefresh {
  const core::GameState& state;
  CardViews& cards;
  float cardSeconds;
};

class TablePlay {
 public:
  virtual ~TablePlay() = default;

  // The game as it stands; none once its round has been closed.
  virtual const std::optional<core::GameState>& game() const = 0;
  bool LocalPlayerOnTurn() const { return game() && game()->playerOnTurn == 0; }
  virtual CardSelection& selection() = 0;
  virtual CardViews& cards() = 0;
  virtual float cardSeconds() const = 0;

  // A move of the local player: made when the rules allow it, otherwise refused with the
  // reason and nothing changed.
  virtual core::Refusal Play(const core::Move& move) = 0;
  // Says why a move was refused: at the group for a group too small, over the table otherwise.
  virtual void ExplainRefusal(core::Refusal refusal) = 0;
  // The discard pile tapped with the card of the turn taken: every group too small says so.
  virtual void ExplainRefusedDiscard() = 0;
};

}  // namespace rummy
