/*
 * Shows the discard pile and turns taps on it and on its button into moves on the table. Selecting
 * a card can open the button and deselecting closes it, as does a refresh in which the local
 * player cannot discard yet. The border goes out at the start of a refresh and is decided anew
 * after the card moves.
 */
#include "table/views/DiscardStapleController.h"

#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"
#include "table/views/CardStapleLayout.h"
#include "table/views/CardSelection.h"
#include "table/views/CardViews.h"
#include "table/views/PileBorder.h"

namespace rummy {

void DiscardStapleController::Awake() { HideBorder(border); }

void DiscardStapleController::Start() {
  if (table) {
    // The callbacks hold this object, so the listener numbers are kept for OnDestroy to remove
    // them.
    _selectedListener = table->selection().selected.AddListener([this](const core::Card& card) { OnCardSelected(card); });
    _deselectedListener = table->selection().deselected.AddListener([this] { OnCardDeselected(); });
  }
  if (buttonAdd) buttonAdd->Minimize();
}

void DiscardStapleController::OnDestroy() {
  if (table) {
    table->selection().selected.RemoveListener(_selectedListener);
    table->selection().deselected.RemoveListener(_deselectedListener);
  }
}

std::shared_ptr<engine::Tween> DiscardStapleController::UpdateState(const TableRefresh& refresh) {
  const core::GameState& gameState = refresh.state;
  HideBorder(border);
  // With player 0 on turn and no card taken, the button closes only if the pile has cards; on an
  // empty pile it stays as it is.
  if (buttonAdd && (gameState.playerOnTurn != 0 ||
                    (!gameState.currentPlayerHasCardTaken && !gameState.discardedCards.empty())))
    buttonAdd->Minimize();
  auto sequence = engine::Tweens::NewSequence();
  if (auto* layout = object().GetComponent<CardStapleLayout>())
    if (auto moves = layout->LayoutCards(refresh.cards.Show(gameState.discardedCards), refresh.cardSeconds))
      sequence->Append(moves);
  // Lights also for a moment when one computer player hands the turn to the next.
  sequence->AppendCallback([this] {
    if (table && table->game() && !table->game()->currentPlayerHasCardTaken) ShowBorder(border);
  });
  return sequence;
}

void DiscardStapleController::OnCardSelected(const core::Card& card) {
  if (!buttonAdd || !table || !table->game()) return;
  // Tests the same move that AddSelectedCardToStaple plays, so the button opens only for a card
  // the rules accept at this moment.
  if (core::Move::Discard(card.id).CanApply(*table->game()) == core::Refusal::None) buttonAdd->Maximize();
}

void DiscardStapleController::OnCardDeselected() {
  if (buttonAdd) buttonAdd->Minimize();
}

void DiscardStapleController::TakeCardFromStaple() {
  // The move is tried first; only the refusal that a card has already been taken leads to an
  // explanation here.
  if (table && table->Play(core::Move::TakeDiscard()) == core::Refusal::CardAlreadyTaken) table->ExplainRefusedDiscard();
}

void DiscardStapleController::AddSelectedCardToStaple() {
  if (!table) return;
  // Reads the selection at the press itself; with no card selected, nothing is played.
  if (const CardController* selected = table->selection().card()) table->Play(core::Move::Discard(selected->card.id));
}

}  // namespace rummy
