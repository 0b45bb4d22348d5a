#include "table/OtherPlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "helpers/view/RectInWorldCoordinates.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "table/AnimatedCounterController.h"
#include "table/CardController.h"
#include "table/GameController.h"

namespace rummy {

namespace {

// World units within which a card counts as resting at the panel.
constexpr float kAtPanel = 0.01f;

}  // namespace

void OtherPlayerController::OnEnable() {
  if (avatarImage && AvatarImages) avatarImage->sprite = AvatarImages->Get(playerIndex);
}

std::shared_ptr<engine::Tween> OtherPlayerController::UpdateState(const core::GameState& gameState) {
  if (playerIndex >= static_cast<int32_t>(gameState.players.size())) {
    object().SetActive(false);
    return nullptr;
  }
  const core::Player& player = gameState.players[static_cast<std::size_t>(playerIndex)];
  if (scorePoints) scorePoints->targetValue = player.points;
  object().SetActive(true);
  if (cardCount) cardCount->text = std::to_string(player.cards.size());
  return LayoutCards(GameController::instance->GetCardElements(player.cards));
}

void OtherPlayerController::ShowRoundScore(const core::GameState& closedState) {
  if (!scorePoints || playerIndex >= static_cast<int32_t>(closedState.players.size())) return;
  const auto& results = closedState.players[static_cast<std::size_t>(playerIndex)].roundPoints;
  if (!results.empty()) scorePoints->targetValue = results.back();
}

std::shared_ptr<engine::Tween> OtherPlayerController::LayoutCards(const std::vector<CardController*>& cards) {
  const engine::Vector3 screen = object().GetComponent<engine::RectTransform>()->position();
  const engine::Vector3 panel = engine::Camera::main()->ScreenToWorldPoint(screen);
  const float duration = GameController::instance->cardAnimationDuration;
  auto sequence = engine::Tweens::NewSequence();
  for (CardController* card : cards) {
    // A card that has arrived in an earlier refresh stays hidden at the panel: the hand is
    // not shown again on every refresh, over the card count and the points.
    const engine::Vector3 at = card->object().position();
    if (!card->showForeside && std::abs(at.x - panel.x) < kAtPanel && std::abs(at.y - panel.y) < kAtPanel) {
      card->object().SetActive(false);
      continue;
    }
    card->showForeside = false;
    auto move = card->AnimateTransform({panel.x, panel.y, card->object().position().z}, card->object().localScale,
                                       duration);
    card->object().SetActive(true);
    move->OnComplete([card] { card->object().SetActive(false); });
    sequence->Insert(0, move);
  }
  return sequence;
}

std::shared_ptr<engine::Tween> OtherPlayerController::RevealCards(const std::vector<CardController*>& cards) {
  auto sequence = engine::Tweens::NewSequence();
  if (cards.empty()) return sequence;
  // Nearer the viewer than every card of the table, which stands still from now on.
  constexpr float kRevealZ = -500;
  const engine::Rect panel =
      RectInWorldCoordinates(*object().GetComponent<engine::RectTransform>(), *engine::Camera::main());
  // Smaller than on the table, so that a whole hand shows every value within the panel's
  // width; the table stands still from now on, so no later layout takes the size over.
  constexpr float kRevealScale = 0.72f;
  const engine::Bounds first = cards.front()->bounds();
  const float width = first.size().x * kRevealScale, height = first.size().y * kRevealScale;
  const float n = static_cast<float>(cards.size());
  // Within the panel's width where possible, each card overlapping its left neighbour but for
  // the corner with its value.
  const float step = n > 1 ? std::min(width * 0.75f, std::max(width * 0.45f, (panel.width - width) / (n - 1))) : 0;
  float x = panel.x + 0.5f * width;
  const float y = panel.y - 0.08f * height - 0.5f * height;
  float z = kRevealZ;
  const float duration = GameController::instance->cardAnimationDuration;
  for (CardController* card : cards) {
    card->showForeside = true;
    card->object().SetActive(true);
    const engine::Vector3 scale = card->object().localScale;
    sequence->Insert(0, card->AnimateTransform({x, y, z}, {scale.x * kRevealScale, scale.y * kRevealScale, scale.z},
                                               duration));
    x += step;
    z -= 1;
  }
  return sequence;
}

}  // namespace rummy
