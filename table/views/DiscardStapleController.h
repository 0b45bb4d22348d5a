// The discard pile: its top cards face up, the tap that takes its top card as the card of the
// turn, and the button that discards the selected card and ends the local player's turn.
#pragma once

#include "helpers/view/TransformScaler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "rules/GameState.h"
#include "table/views/TablePlay.h"

namespace rummy {

class MoveMark;

class DiscardStapleController : public engine::Behaviour {
 public:
  TransformScaler* buttonAdd = nullptr;
  engine::SceneObject* border = nullptr;
  // Lit when a computer player has discarded the top card.
  MoveMark* changedMark = nullptr;
  TablePlay* table = nullptr;

  std::shared_ptr<engine::Tween> UpdateState(const TableRefresh& refresh);
  // Bound to a tap on the pile.
  void TakeCardFromStaple();
  // Bound to buttonAdd.
  void AddSelectedCardToStaple();
  void OnCardSelected(const core::Card& card);
  void OnCardDeselected();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int _selectedListener = 0, _deselectedListener = 0;
};

}  // namespace rummy
