/*
 * Shows the top card of the stock and lets the local player draw it. Each refresh puts out the
 * border, lays out the card and lights the border again at the end if a draw is due.
 */
#include "table/CardStockpileController.h"

#include "menus/GameConfigDialogController.h"
#include "platform/engine/SceneObject.h"
#include "table/CardStapleLayout.h"
#include "table/GameController.h"
#include "table/PileBorder.h"

namespace rummy {

void CardStockpileController::Awake() { HideBorder(border); }

std::shared_ptr<engine::Tween> CardStockpileController::UpdateState(const core::GameState& gameState) {
  HideBorder(border);
  auto sequence = engine::Tweens::NewSequence();
  std::vector<core::Card> top;
  // The back of the vector is the top of the stock; an empty stock lays out no card.
  if (!gameState.cardStock.empty()) top.push_back(gameState.cardStock.back());
  if (auto* layout = object().GetComponent<CardStapleLayout>())
    if (auto moves = layout->LayoutCards(GameController::instance->GetCardElements(top))) sequence->Append(moves);
  sequence->AppendCallback([this] {
    // Asks the table when the callback runs, not the state passed in, which may be outdated by
    // then.
    const GameController* table = GameController::instance;
    if (table && table->LocalPlayerOnTurn() && !table->game()->currentPlayerHasCardTaken) ShowBorder(border);
  });
  return sequence;
}

void CardStockpileController::TakeCardFromStaple() {
  if (GameController* table = GameController::instance)
    table->Play(core::Move::TakeStock(GameConfigDialogController::CardHelpFactor()));
}

}  // namespace rummy
