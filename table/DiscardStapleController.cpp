/*
 * Shows the discard pile and offers the two moves on it: taking from it and laying the selected
 * card there. Between Start and OnDestroy it follows the table's selection events, which bring the
 * add button in and out; a refresh also withdraws the button when a discard is not due. Both moves
 * go through the table's Play, so the rules have the last word.
 */
#include "table/DiscardStapleController.h"

#include "platform/engine/SceneObject.h"
#include "table/CardController.h"
#include "table/CardStapleLayout.h"
#include "table/GameController.h"
#include "table/PileBorder.h"

namespace rummy {

void DiscardStapleController::Awake() { HideBorder(border); }

void DiscardStapleController::Start() {
  if (GameController* table = GameController::instance) {
    // The callbacks capture this view, so their ids are kept for OnDestroy to remove them.
    _selectedListener = table->cardSelected.AddListener([this](const core::Card& card) { OnCardSelected(card); });
    _deselectedListener = table->cardDeselected.AddListener([this] { OnCardDeselected(); });
  }
  if (buttonAdd) buttonAdd->Minimize();
}

void DiscardStapleController::OnDestroy() {
  if (GameController* table = GameController::instance) {
    table->cardSelected.RemoveListener(_selectedListener);
    table->cardDeselected.RemoveListener(_deselectedListener);
  }
}

std::shared_ptr<engine::Tween> DiscardStapleController::UpdateState(const core::GameState& gameState) {
  HideBorder(border);
  // The button goes while another player is on turn, and while the player on turn still has to
  // take a card. With an empty pile and no card taken, the second case does not apply and the
  // button stays as it is.
  if (buttonAdd && (gameState.playerOnTurn != 0 ||
                    (!gameState.currentPlayerHasCardTaken && !gameState.discardedCards.empty())))
    buttonAdd->Minimize();
  auto sequence = engine::Tweens::NewSequence();
  if (auto* layout = object().GetComponent<CardStapleLayout>())
    if (auto moves = layout->LayoutCards(GameController::instance->GetCardElements(gameState.discardedCards)))
      sequence->Append(moves);
  // Lights also for a moment when one computer player hands the turn to the next.
  sequence->AppendCallback([this] {
    const GameController* table = GameController::instance;
    if (table && table->game() && !table->game()->currentPlayerHasCardTaken) ShowBorder(border);
  });
  return sequence;
}

void DiscardStapleController::OnCardSelected(const core::Card& card) {
  const GameController* table = GameController::instance;
  if (!buttonAdd || !table || !table->game()) return;
  // Asks the rules about this very card without playing it, so the button is offered just when the
  // discard would be accepted.
  if (core::Move::Discard(card.id).CanApply(*table->game()) == core::Refusal::None) buttonAdd->Maximize();
}

void DiscardStapleController::OnCardDeselected() {
  if (buttonAdd) buttonAdd->Minimize();
}

void DiscardStapleController::TakeCardFromStaple() {
  GameController* table = GameController::instance;
  // A second attempt to take a card in one turn gets an explanation; other refusals pass without
  // one here.
  if (table && table->Play(core::Move::TakeDiscard()) == core::Refusal::CardAlreadyTaken) table->ExplainRefusedDiscard();
}

void DiscardStapleController::AddSelectedCardToStaple() {
  const CardController* selected = CardController::selectedCard;
  GameController* table = GameController::instance;
  if (selected && table) table->Play(core::Move::Discard(selected->card.id));
}

}  // namespace rummy
