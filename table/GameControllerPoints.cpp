// The points shown by the table: a label per scoring event of the local player flies from its
// card to the score counter, and at a won round the other players' hand values fly from their
// panels to it.
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "table/AnimatedCounterController.h"
#include "table/CardController.h"
#include "table/GameController.h"
#include "table/OtherPlayerController.h"
#include "table/ScoredCardPointsController.h"

namespace rummy {

namespace {

// Delay between the starts of neighbouring labels: three labels leave at 0, 0.3 and 0.6 seconds.
constexpr float kLabelSpacingSeconds = 0.3f;

// The element must have a RectTransform, since the result of the lookup is not checked.
engine::Vector3 ScreenPositionOf(const engine::Component& element) {
  return element.object().GetComponent<engine::RectTransform>()->position();
}

engine::RectTransform& LabelRect(ScoredCardPointsController& label) {
  return *label.object().GetComponent<engine::RectTransform>();
}

}  // namespace

// Returns null when there are no events or the template or counter is missing. Events of other
// players alone give an empty sequence instead.
GameController::Animation GameController::AnimateEarnedPoints(const std::vector<core::EarnedPoints>& earnedPoints) {
  if (earnedPoints.empty() || !earned_points_template || !scoreCounter) return nullptr;
  auto sequence = engine::Tweens::NewSequence();
  const engine::Vector3 target = ScreenPositionOf(*scoreCounter);
  const engine::Camera& camera = *engine::Camera::main();
  float delay = 0;
  for (const core::EarnedPoints& points : earnedPoints) {
    // Skipped before the delay grows, so the local player's labels stay evenly spaced.
    if (points.playerId != 0) continue;
    ScoredCardPointsController& label = earned_points_template->Instantiate();
    // An award with a card id of 0 or less belongs to no card; its label starts from the world
    // origin.
    const engine::Vector3 from = points.cardId > 0 ? GetCardElementByCardId(points.cardId).object().position()
                                                   : engine::Vector3{0, 0, 0};
    // Cards lie in world space and labels on the screen, hence the conversion by the camera.
    LabelRect(label).SetPosition(camera.WorldToScreenPoint(from));
    auto flight = engine::Tweens::NewSequence();
    flight->AppendInterval(delay);
    flight->Append(label.ShowPoints(points, target));
    // Each flight is inserted at 0 and carries its own wait, so the flights overlap instead of
    // queuing up.
    sequence->Insert(0, flight);
    delay += kLabelSpacingSeconds;
  }
  return sequence;
}

// Never returns null: without a template or counter the caller gets an empty sequence to build on.
std::shared_ptr<engine::Sequence> GameController::AnimateRoundEndPoints(const std::vector<int32_t>& points) {
  auto sequence = engine::Tweens::NewSequence();
  if (!earned_points_template || !scoreCounter) return sequence;
  const engine::Vector3 target = ScreenPositionOf(*scoreCounter);
  // Entry i of the points belongs to panel i of the other players; the shorter list ends the loop.
  for (std::size_t i = 0; i < points.size() && i < otherPlayers.size(); ++i) {
    ScoredCardPointsController& label = earned_points_template->Instantiate();
    LabelRect(label).SetPosition(ScreenPositionOf(*otherPlayers[i]));
    core::EarnedPoints award;
    award.points = points[i];
    sequence->Insert(0, label.ShowPoints(award, target));
    // Holds the label weakly, so one that has gone before the callback runs is left alone.
    sequence->AppendCallback([copy = label.object().weak_from_this()] {
      if (auto object = copy.lock(); object && !object->destroyed()) object->Destroy();
    });
  }
  return sequence;
}

}  // namespace rummy
