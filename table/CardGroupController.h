// One place on the table for a run or set: the group's cards stacked from top to bottom so that
// the top strip of each stays visible, the buttons that lay the selected card at the front or
// the end or swap it for a joker, and a highlight that pulses, then stays lit, while the group is too small to
// be valid. A view without a group is free and offers the button that starts a new group.
#pragma once

#include <cstdint>
#include <vector>

#include "helpers/view/TransformScaler.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "rules/GameState.h"

namespace rummy {

class CardController;
class GameController;

class CardGroupController : public engine::Behaviour {
 public:
  // Set once a free view has offered the new group for the current selection, so that only
  // the first free view offers it; cleared on every deselection.
  static bool startGroupButtonShowed;

  // The group shown; 0 or less: the view is free.
  int32_t cardGroupId = 0;
  // Largest distance between neighbouring cards, in card heights.
  float maxStep = 0.5f;
  TransformScaler* upperButton = nullptr;
  TransformScaler* bottomButton = nullptr;
  TransformScaler* middleButton = nullptr;
  // The card views of the group as of the last refresh.
  std::vector<CardController*> cards;
  engine::CanvasGroup* incompleteHighlight = nullptr;
  int32_t jokerReplaceIndex = -1;
  // The state given to the last refresh (the table's own state).
  const core::GameState* gameState = nullptr;

  // The group of the table's current state shown here, or none.
  const core::CardGroup* Group() const;
  std::shared_ptr<engine::Tween> UpdateState(const core::GameState& gameState);
  std::shared_ptr<engine::Tween> LayoutCards();
  void OnCardSelected(const core::Card& card);
  void OnCardDeselected();
  // Listens to the table's selection events until the view is destroyed.
  void SubscribeTo(GameController& table);
  void PrependSelectedCard();
  void AppendSelectedCard();
  void SwapSelectedCard4Joker();
  void EnableIncompleteGroupAnimation();
  void DisableIncompleteGroupAnimation();
  // Puts an interface element over the centre of a card, keeping the element's own z.
  static void PlaceAboveCard(engine::SceneObject& element, const CardController& card);
  void PlaceElementAtLastCard(engine::SceneObject& element);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LaySelectedCard(core::CardGroup::AddType addType);
  int _selectedListener = 0, _deselectedListener = 0;
};

}  // namespace rummy
