// The points shown by the table: a label per scoring event of the local player flies from its
// card to the score counter, and at a won round the other players' hand values fly from their
// panels to it.
#include <cmath>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "table/points/AnimatedCounterController.h"
#include "table/views/CardController.h"
#include "table/presentation/GameController.h"
#include "table/views/OtherPlayerController.h"
#include "table/points/ScoredCardPointsController.h"

namespace rummy {

namespace {

constexpr float kLabelSpacingSeconds = 0.3f;

engine::Vector3 ScreenPositionOf(const engine::Component& element) {
  return element.object().GetComponent<engine::RectTransform>()->position();
}

engine::RectTransform& LabelRect(ScoredCardPointsController& label) {
  return *label.object().GetComponent<engine::RectTransform>();
}

bool Plain(core::EarnedPoints::Reason reason) {
  return reason == core::EarnedPoints::Reason::NONE || reason == core::EarnedPoints::Reason::CARD_ADDED_TO_GROUP;
}

// The local player's events, those of one card as one label: a started group's 20 points and
// the card's value, or a card's value and the 50 of the group it finished, show as one sum at
// the card, named by the event that says more than "a card was laid".
std::vector<core::EarnedPoints> LabelsOfLocalPlayer(const std::vector<core::EarnedPoints>& earnedPoints) {
  std::vector<core::EarnedPoints> labels;
  for (const core::EarnedPoints& points : earnedPoints) {
    if (points.playerId != 0) continue;
    if (!labels.empty() && points.cardId > 0 && labels.back().cardId == points.cardId) {
      labels.back().points += points.points;
      if (Plain(labels.back().reason)) labels.back().reason = points.reason;
      continue;
    }
    labels.push_back(points);
  }
  return labels;
}

}  // namespace

std::shared_ptr<engine::Sequence> GameController::FlyPointsLabel(ScoredCardPointsController& label,
                                                                const core::EarnedPoints& points,
                                                                engine::Vector3 target, float earliest) {
  engine::RectTransform& rect = LabelRect(label);
  const engine::Vector2 size{ScoredCardPointsController::LABEL_SIZE.x * rect.pixelScale(),
                             ScoredCardPointsController::LABEL_SIZE.y * rect.pixelScale()};
  const float delay = _pointsLabels.Book(engine::Time::time(), rect.position(), target, size, earliest);
  const engine::Vector3 scale = label.object().localScale;
  label.object().localScale = {0, 0, scale.z};
  auto flight = engine::Tweens::NewSequence();
  flight->AppendInterval(delay);
  flight->AppendCallback([copy = label.object().weak_from_this(), scale] {
    if (auto object = copy.lock(); object && !object->destroyed()) object->localScale = scale;
  });
  flight->Append(label.ShowPoints(points, target));
  return flight;
}

GameController::Animation GameController::AnimateEarnedPoints(const std::vector<core::EarnedPoints>& earnedPoints) {
  if (earnedPoints.empty() || !earned_points_template || !scoreCounter) return nullptr;
  auto sequence = engine::Tweens::NewSequence();
  const engine::Vector3 target = ScreenPositionOf(*scoreCounter);
  const engine::Camera& camera = *engine::Camera::main();
  float delay = 0;
  std::vector<engine::Vector3> starts;
  for (const core::EarnedPoints& points : LabelsOfLocalPlayer(earnedPoints)) {
    ScoredCardPointsController& label = earned_points_template->Instantiate();
    const engine::Vector3 from = points.cardId > 0 ? _cards.ById(points.cardId).object().position()
                                                   : engine::Vector3{0, 0, 0};
    // Labels that would start on top of each other stand one under the other instead.
    engine::Vector3 start = camera.WorldToScreenPoint(from);
    const float height = ScoredCardPointsController::LABEL_SIZE.y * LabelRect(label).pixelScale();
    const float width = ScoredCardPointsController::LABEL_SIZE.x * LabelRect(label).pixelScale();
    // A label moved right under another is clear of it: half a pixel's tolerance, so that the
    // rounding of `other.y - height` cannot keep it overlapping and moving for ever.
    for (bool moved = true; moved;) {
      moved = false;
      for (const engine::Vector3& other : starts) {
        if (std::abs(other.x - start.x) < width && std::abs(other.y - start.y) < height - 0.5f) {
          start.y = other.y - height;
          moved = true;
        }
      }
    }
    starts.push_back(start);
    LabelRect(label).SetPosition(start);
    auto flight = FlyPointsLabel(label, points, target, delay);
    sequence->Insert(0, flight);
    delay = flight->duration() - ScoredCardPointsController::FLIGHT_DURATION + kLabelSpacingSeconds;
  }
  return sequence;
}

std::shared_ptr<engine::Sequence> GameController::AnimateRoundEndPoints(const std::vector<int32_t>& points) {
  auto sequence = engine::Tweens::NewSequence();
  if (!earned_points_template || !scoreCounter) return sequence;
  const engine::Vector3 target = ScreenPositionOf(*scoreCounter);
  for (std::size_t i = 0; i < points.size() && i < otherPlayers.size(); ++i) {
    ScoredCardPointsController& label = earned_points_template->Instantiate();
    LabelRect(label).SetPosition(ScreenPositionOf(*otherPlayers[i]));
    core::EarnedPoints award;
    award.points = points[i];
    sequence->Insert(0, FlyPointsLabel(label, award, target, 0));
    sequence->AppendCallback([copy = label.object().weak_from_this()] {
      if (auto object = copy.lock(); object && !object->destroyed()) object->Destroy();
    });
  }
  return sequence;
}

}  // namespace rummy
