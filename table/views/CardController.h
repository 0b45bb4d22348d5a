// The view of one card on the table: an object in the world of the table camera with a face
// and a back, value labels on the face, the face tinted by the card's colour, and one running
// move-and-scale animation at a time. A selected card rises a little and comes to the front;
// the table's CardSelection holds it and tells the views. The view does not take taps itself:
// the hand view selects its cards.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Tween.h"
#include "rules/Card.h"

namespace rummy {

class CardSelection;

class CardController : public engine::Behaviour {
 public:
  // Seconds of the rise on selection and of the return on deselection.
  static constexpr float SELECT_DURATION = 0.1f;

  // The table's selection, which this view joins when selected; copied with the template.
  CardSelection* selection = nullptr;

  // Shown exactly when showForeside is false.
  engine::SceneObject* backside = nullptr;
  // Shown exactly when showForeside is true; its sprite is tinted with the card's colour.
  engine::SceneObject* foreside = nullptr;
  // Face tints by the value of Card::Color: 0 Jocker, 1 Red, 2 Green, 3 Blue, 4 Yellow.
  std::array<engine::Color, 5> colors{};
  // Where the card was when it was last selected; the target of moving it back.
  engine::Vector3 _originPosition;
  std::shared_ptr<engine::Tween> _currentTween;
  // The value labels on the face; all show the same text.
  std::vector<engine::WorldText*> valueLabels;
  // On the face, shown only for a joker.
  engine::SceneObject* jokerEmblem = nullptr;
  // The colour's own symbol in two corners of the face, for players who tell the tints apart
  // badly; shown while `showColourSymbols` is set (the table sets it on its template from the
  // settings).
  std::vector<engine::WorldText*> colourSymbols;
  bool showColourSymbols = true;
  // The symbol of a card's colour ("" for a joker): a circle, a triangle, a square, a diamond.
  static std::string ColourSymbol(core::Card::Color color);
  bool showForeside = true;
  core::Card card;

  // Shows `card`: its value on every label, its colour on the face, the emblem for a joker;
  // the object is named after the card for inspection.
  void InitForCard(const core::Card& card);
  // "J" for a joker, else the value "1" to "12".
  std::string CardValueLabel() const;
  void SetLabel(const std::string& value);
  engine::Color CardColor() const;
  void UpdateValues();
  // World bounds of the face sprite, also while the face is hidden.
  engine::Bounds bounds() const;

  // Selects this card, or deselects it when it is the selected one (moving it back to where
  // it was when `moveBack`); selecting it first returns another selected card. Nothing happens
  // without a selection.
  void TriggerSelect(bool moveBack);
  // A card held by a drag sits at this world point; a move it was making is completed first.
  void HoldAt(engine::Vector3 position);
  // Completes the running animation first (the card jumps to its end and its completion runs),
  // then moves to the world position and scales to `targetScale` together, with the default
  // easing. The new animation becomes _currentTween and is returned for a layout's sequence.
  std::shared_ptr<engine::Tween> AnimateTransform(engine::Vector3 targetPosition, engine::Vector3 targetScale,
                                                  float durationSeconds);

  // A new card view with this template's look (objects, sprites, colours, labels, collider)
  // as the last child of `parent`, active, showing its face.
  CardController& Instantiate(engine::SceneObject& parent) const;
  // The game's card template under `parent`, drawn by CardArt; the caller hides it.
  static CardController& BuildTemplate(engine::SceneObject& parent);

 protected:
  void Update() override;
  void OnDestroy() override;
};

}  // namespace rummy
