/*
 * Lays the local player's hand out in one row and turns taps into card choices. UpdateState shows
 * player 0's cards and passes their views to LayoutCards, which returns one joint movement. A tap
 * goes through TakesChoices, then CardAt, then ChooseCard, which toggles the selection on the card
 * itself. Layout and hit test share kThumbSpread, so the touch strips match the drawn spacing.
 */
#include "table/views/PlayerCardsController.h"

#include <algorithm>
#include <cmath>

#include "helpers/view/RectInWorldCoordinates.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "table/views/CardController.h"
#include "table/views/CardViews.h"

namespace rummy {
namespace {

constexpr float kThumbSpread = 1.3f;

}  // namespace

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
  // Side by side where the row has room; where a finger picks them, up to kThumbSpread card
  // widths apart, so that each card's strip of the row is wide enough for a thumb.
  const float widest = engine::Input::FingerSized() ? b.size().x * kThumbSpread : b.size().x;
  // With an area 10 wide and cards 2 wide, six cards stand (10 - 1) / 6 = 1.5 apart and overlap;
  // three would get 3, cut to 2, or to 2.6 for a finger.
  const float step = std::min((area.width - b.extents.x) / n, widest);
  const float x0 = area.x + b.extents.x;
  const float y = area.center().y;
  float z = object().position().z;
  auto sequence = engine::Tweens::NewSequence();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CardController* card = cards[i];
    card->showForeside = true;
    z -= 1;
    // Inserted at time 0, so that all cards move together rather than in turn.
    sequence->Insert(0, card->AnimateTransform({x0 + step * static_cast<float>(i), y, z}, card->object().localScale,
                                               seconds));
    card->object().SetActive(true);
  }
  return sequence;
}

bool PlayerCardsController::TakesChoices() const {
  // LocalPlayerOnTurn also checks that a game exists, so it must come before game() is
  // dereferenced.
  return table && table->LocalPlayerOnTurn() && table->game()->currentPlayerHasCardTaken;
}

bool PlayerCardsController::ChooseCard(CardController& card) {
  if (!TakesChoices()) return false;
  card.TriggerSelect(true);
  return true;
}

void PlayerCardsController::OnPointerClick(engine::Vector2 tap) {
  if (!TakesChoices()) return;
  if (CardController* card = CardAt(tap)) ChooseCard(*card);
}

CardController* PlayerCardsController::CardAt(engine::Vector2 screen) const {
  const engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
  if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y}))
    if (auto* card = hit->object().GetComponent<CardController>()) return card;
  if (!engine::Input::FingerSized() || !table || !table->game()) return nullptr;
  CardController* nearest = nullptr;
  float nearestDistance = 0;
  for (const core::Card& card : table->game()->players[0].cards) {
    CardController& view = table->cards().ById(card.id);
    const float distance = std::abs(view.object().position().x - world.x);
    // The reach is half the widest step: for cards 2 wide, 1.3 each way, so neighbours 2.6 apart
    // meet midway. Only x counts; on a tie the earlier card stays.
    if (distance <= view.bounds().extents.x * kThumbSpread && (!nearest || distance < nearestDistance)) {
      nearest = &view;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace rummy
