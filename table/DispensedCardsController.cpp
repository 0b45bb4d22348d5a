/*
 * Lays out the state's dispensed cards through the CardStapleLayout on the same object, and
 * returns null when the object has none.
 */
#include "table/DispensedCardsController.h"

#include "platform/engine/SceneObject.h"
#include "table/CardStapleLayout.h"
#include "table/GameController.h"

namespace rummy {

std::shared_ptr<engine::Tween> DispensedCardsController::UpdateState(const core::GameState& gameState) {
  auto* layout = object().GetComponent<CardStapleLayout>();
  if (!layout) return nullptr;
  return layout->LayoutCards(GameController::instance->GetCardElements(gameState.dispensedCards));
}

}  // namespace rummy
