/*
 * Turns the pile's screen position into a world point and sends the given cards there in one joint
 * tween, the last card of the vector nearest the viewer.
 */
#include "table/views/CardStapleLayout.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"
#include "table/views/CardController.h"

namespace rummy {

std::shared_ptr<engine::Tween> CardStapleLayout::LayoutCards(const std::vector<CardController*>& cards, float seconds) {
  const engine::Vector3 screen = object().GetComponent<engine::RectTransform>()->position();
  const engine::Vector3 pile = engine::Camera::main()->ScreenToWorldPoint(screen);
  auto sequence = engine::Tweens::NewSequence();
  const std::size_t n = cards.size();
  for (std::size_t i = 0; i < n; ++i) {
    CardController* card = cards[i];
    card->showForeside = showCardForeside;
    // Depth follows the index: the first card goes to z -1, the fifth to z -5.
    auto move = card->AnimateTransform({pile.x, pile.y, -static_cast<float>(i + 1)}, card->object().localScale,
                                       seconds);
    // Shown after the previous move of the card has been completed, whose end may hide it.
    card->object().SetActive(true);
    // Of five cards, indices 0 to 2 hide on arrival, while 3 and 4 stay shown.
    if (n - i > 2) {
      move->OnComplete([card] { card->object().SetActive(false); });
    }
    sequence->Insert(0, move);
  }
  return sequence;
}

}  // namespace rummy
