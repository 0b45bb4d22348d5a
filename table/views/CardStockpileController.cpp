/*
 * Shows the top of the stock and turns a tap on it into a move on the table. A refresh puts the
 * border out at once and lights it again after the card move, if the local player still has to
 * take a card.
 */
#include "table/views/CardStockpileController.h"

#include "menus/GameConfigDialogController.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardStapleLayout.h"
#include "table/views/CardViews.h"
#include "table/views/PileBorder.h"

namespace rummy {

void CardStockpileController::Awake() { HideBorder(border); }

std::shared_ptr<engine::Tween> CardStockpileController::UpdateState(const TableRefresh& refresh) {
  HideBorder(border);
  auto sequence = engine::Tweens::NewSequence();
  std::vector<core::Card> top;
  // The last element is the top of the stock; an empty stock passes an empty list on to the
  // layout.
  if (!refresh.state.cardStock.empty()) top.push_back(refresh.state.cardStock.back());
  if (auto* layout = object().GetComponent<CardStapleLayout>())
    if (auto moves = layout->LayoutCards(refresh.cards.Show(top), refresh.cardSeconds)) sequence->Append(moves);
  sequence->AppendCallback([this] {
    if (table && table->LocalPlayerOnTurn() && !table->game()->currentPlayerHasCardTaken) ShowBorder(border);
  });
  return sequence;
}

void CardStockpileController::TakeCardFromStaple() {
  if (table) table->Play(core::Move::TakeStock(GameConfigDialogController::CardHelpFactor()));
}

}  // namespace rummy
