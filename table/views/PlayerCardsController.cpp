#include "table/views/PlayerCardsController.h"

#include <algorithm>

#include "helpers/view/RectInWorldCoordinates.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "table/views/CardController.h"
#include "table/views/CardViews.h"

namespace rummy {

std::shared_ptr<engine::Tween> PlayerCardsController::UpdateState(const TableRefresh& refresh) {
  return LayoutCards(refresh.cards.Show(refresh.state.players[0].cards), refresh.cardSeconds);
}

std::shared_ptr<engine::Tween> PlayerCardsController::LayoutCards(const std::vector<CardController*>& cards,
                                                                  float seconds) {
  if (cards.empty()) return nullptr;
  const engine::Bounds b = cards.front()->bounds();
  const engine::Rect area =
      RectInWorldCoordinates(*object().GetComponent<engine::RectTransform>(), *engine::Camera::main());
  const float n = static_cast<float>(cards.size());
  const float step = std::min((area.width - b.extents.x) / n, b.size().x);
  const float x0 = area.x + b.extents.x;
  const float y = area.center().y;
  float z = object().position().z;
  auto sequence = engine::Tweens::NewSequence();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CardController* card = cards[i];
    card->showForeside = true;
    z -= 1;
    sequence->Insert(0, card->AnimateTransform({x0 + step * static_cast<float>(i), y, z}, card->object().localScale,
                                               seconds));
    card->object().SetActive(true);
  }
  return sequence;
}

bool PlayerCardsController::TakesChoices() const {
  return table && table->LocalPlayerOnTurn() && table->game()->currentPlayerHasCardTaken;
}

bool PlayerCardsController::ChooseCard(CardController& card) {
  if (!TakesChoices()) return false;
  card.TriggerSelect(true);
  return true;
}

void PlayerCardsController::OnPointerClick(engine::Vector2 tap) {
  if (!TakesChoices()) return;
  const engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint({tap.x, tap.y, 0});
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  if (!hit) return;
  if (auto* card = hit->object().GetComponent<CardController>()) ChooseCard(*card);
}

}  // namespace rummy
