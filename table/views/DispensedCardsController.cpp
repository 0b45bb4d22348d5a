/*
 * Hands the dispensed cards of the refreshed state to the pile layout on the same object and
 * returns its tween, or null without a layout.
 */
#include "table/views/DispensedCardsController.h"

#include "platform/engine/SceneObject.h"
#include "table/views/CardStapleLayout.h"
#include "table/views/CardViews.h"

namespace rummy {

std::shared_ptr<engine::Tween> DispensedCardsController::UpdateState(const TableRefresh& refresh) {
  auto* layout = object().GetComponent<CardStapleLayout>();
  if (!layout) return nullptr;
  return layout->LayoutCards(refresh.cards.Show(refresh.state.dispensedCards), refresh.cardSeconds);
}

}  // namespace rummy
