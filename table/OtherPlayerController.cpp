#include "table/OtherPlayerController.h"

#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "table/AnimatedCounterController.h"
#include "table/CardController.h"
#include "table/GameController.h"

namespace rummy {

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

std::shared_ptr<engine::Tween> OtherPlayerController::LayoutCards(const std::vector<CardController*>& cards) {
  const engine::Vector3 screen = object().GetComponent<engine::RectTransform>()->position();
  const engine::Vector3 panel = engine::Camera::main()->ScreenToWorldPoint(screen);
  const float duration = GameController::instance->cardAnimationDuration;
  auto sequence = engine::Tweens::NewSequence();
  for (CardController* card : cards) {
    card->showForeside = false;
    auto move = card->AnimateTransform({panel.x, panel.y, card->object().position().z}, card->object().localScale,
                                       duration);
    card->object().SetActive(true);
    move->OnComplete([card] { card->object().SetActive(false); });
    sequence->Insert(0, move);
  }
  return sequence;
}

}  // namespace rummy
