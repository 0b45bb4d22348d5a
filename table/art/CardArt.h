// The look of the cards, drawn by code so that the game needs no picture files for them: the
// face (light, so that the tint of the card's colour shows through), the patterned back, the
// joker emblem, the soft shadow under a card, and the tints and label colour.
#pragma once

#include <array>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace rummy {

struct CardArt {
  // A card's size in world units (72 reference pixels each at 1280x720).
  static constexpr engine::Vector2 cardSize{0.95f, 1.35f};

  // White and light grey, with rounded corners, a darker rim and a thin inner line.
  static std::shared_ptr<engine::Sprite> Face();
  // Deep red lattice inside a light border; drawn untinted.
  static std::shared_ptr<engine::Sprite> Back();
  // A star with one arm in each card colour around a light centre, for the joker's face.
  static std::shared_ptr<engine::Sprite> JokerEmblem();
  // A blurred dark rounded rectangle drawn a little below and behind a card, at ShadowSize.
  static std::shared_ptr<engine::Sprite> Shadow();
  // The card's size with the margin that the shadow's blur fades out in.
  static engine::Vector2 ShadowSize();

  // Face tints by the value of Card::Color: joker ivory, then coral red, green, blue and amber,
  // light enough for dark labels and apart in hue and lightness, so that they are also told
  // apart with weak red/green vision.
  static std::array<engine::Color, 5> Colors();
  static constexpr engine::Color labelColor{0.09f, 0.09f, 0.11f, 1};
};

}  // namespace rummy
