// One place on the table for a run or set: the group's cards stacked from top to bottom so that
// the top strip of each stays visible, the buttons that lay the selected card at the front or
// the end or swap it for a joker, and a highlight that pulses, then stays lit, while the group is too small to
// be valid. A view without a group is free and offers the button that starts a new group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "helpers/view/TransformScaler.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "rules/GameState.h"
#include "table/views/TablePlay.h"

namespace rummy {

class CardController;
class TableNotice;
class MoveMark;

class CardGroupController : public engine::Behaviour {
 public:
  // The table it shows and answers; it listens to the table's selection from its start on.
  TablePlay* table = nullptr;
  // The group shown; 0 or less: the view is free.
  int32_t cardGroupId = 0;
  // Largest distance between neighbouring cards, in card heights.
  float maxStep = 0.5f;
  TransformScaler* upperButton = nullptr;
  TransformScaler* bottomButton = nullptr;
  TransformScaler* middleButton = nullptr;
  // The upper button's look for what it does: laying a card at the group's front, or, on a
  // free view, starting a new group, which must not look like laying a card at a group's end.
  struct ButtonLook {
    engine::Color color = engine::Color::White();
    std::string glyph = "+";
  };
  ButtonLook frontLook, newGroupLook;
  // Says at the group why the turn cannot end while it is too small.
  TableNotice* reasonNotice = nullptr;
  // Lit when a computer player has changed the group.
  MoveMark* changedMark = nullptr;
  // The card views of the group as of the last refresh.
  std::vector<CardController*> cards;
  engine::CanvasGroup* incompleteHighlight = nullptr;
  int32_t jokerReplaceIndex = -1;
  // The state given to the last refresh (the table's own state).
  const core::GameState* gameState = nullptr;

  // The group of the table's current state shown here, or none.
  const core::CardGroup* Group() const;
  std::shared_ptr<engine::Tween> UpdateState(const TableRefresh& refresh);
  void OnCardSelected(const core::Card& card);
  void OnCardDeselected();
  void PrependSelectedCard();
  void AppendSelectedCard();
  void SwapSelectedCard4Joker();
  void EnableIncompleteGroupAnimation();
  void DisableIncompleteGroupAnimation();
  // Puts an interface element just under the last card, clear of its value, or beside it
  // where there is no room under it in the area.
  void PlaceElementAtLastCard(engine::SceneObject& element);
  // Puts an interface element on the visible strip of the card at `index`.
  void PlaceOnVisiblePart(engine::SceneObject& element, std::size_t index);
  // While the local player's turn cannot end because this group is too small: says so at the
  // group and returns true.
  bool ExplainIncompleteGroup();
  // Shows a short text under the group's cards for a few seconds.
  void SayAtGroup(const std::string& message);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Tween> LayoutCards(float seconds);
  void LaySelectedCard(core::CardGroup::AddType addType);
  // Puts an interface element at the screen point of a world point, keeping its own z.
  static void PlaceAt(engine::SceneObject& element, engine::Vector3 world);
  void ShowUpperButtonAs(const ButtonLook& look);
  // The group is too small while the local player, having taken a card, cannot end the turn.
  bool HoldsUpLocalTurn() const;
  void Say(const std::string& message);
  // Where the last layout put the cards: the centre x, the first card's top, the distance
  // between card tops, and the card height, in world units.
  float _layoutX = 0, _layoutTop = 0, _layoutStep = 0, _cardHeight = 0;
  int _selectedListener = 0, _deselectedListener = 0;
  // The notice shows why the turn cannot end, and goes as soon as that no longer holds.
  bool _explainsIncompleteGroup = false;
};

}  // namespace rummy
