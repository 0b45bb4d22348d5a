// The flying points label: a copy of the table's label template shows "+<points> <reason>",
// plays the sound of its scoring reason and flies to the score counter, where it disappears.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "rules/EarnedPoints.h"
#include "table/points/TableSounds.h"

namespace rummy {

class ScoredCardPointsController : public engine::Behaviour {
 public:
  static constexpr float FLIGHT_DURATION = 1.0f;

  engine::Text* points = nullptr;     // the label's text, on the label's own object
  std::vector<ReasonAudio> scoreAudio;  // sounds by reason; the first entry of a reason counts

  // Room for "+70 Letzte Karte", reference pixels.
  static constexpr engine::Vector2 LABEL_SIZE{280, 44};

  // The reason as the stored texts name it ("FIRST CARD").
  static std::string GetString4Reason(core::EarnedPoints::Reason reason);
  // The reason as the label shows it, in the player's language ("First card").
  static std::string ReasonText(core::EarnedPoints::Reason reason);

  // Shows "+<points> <reason>", plays the reason's sound at once and flies the label in a straight line
  // to `targetPosition` (screen pixels), destroying it on arrival. Returns the flight.
  std::shared_ptr<engine::Sequence> ShowPoints(const core::EarnedPoints& points, engine::Vector3 targetPosition);

  // A shown copy with this label's look and sounds, as the last child of this label's parent.
  ScoredCardPointsController& Instantiate() const;

  // The game's label template under `parent`, a canvas element: bold gold text on a dark
  // translucent plate, readable over the green table and over cards of every colour.
  static ScoredCardPointsController& BuildTemplate(engine::SceneObject& parent);
};

}  // namespace rummy
