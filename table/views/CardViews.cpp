/*
 * Keeps a map from card id to view, so that a card has the same view wherever a refresh puts it.
 * Open has to come before the first request for a new id, which otherwise throws. Show sets the
 * card on its view and activates it, while ById does neither.
 */
#include "table/views/CardViews.h"

#include <stdexcept>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "table/views/CardController.h"

namespace rummy {

void CardViews::Open(const CardController* cardTemplate, engine::SceneObject& parent, const engine::SceneObject* stock) {
  _template = cardTemplate;
  _parent = &parent;
  _stock = stock;
}

CardController& CardViews::ById(int32_t cardId) {
  if (auto found = _views.find(cardId); found != _views.end()) return *found->second;
  if (!_template || !_parent) throw std::logic_error("The game table has no card template");
  CardController& card = _template->Instantiate(*_parent);
  // Only a new view is put at the stock, keeping its own z; a known one has been returned above,
  // its position untouched.
  if (_stock) {
    const engine::Vector3 pile = _stock->GetComponent<engine::RectTransform>()->position();
    const engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint(pile);
    card.object().SetPosition({world.x, world.y, card.object().position().z});
  }
  _views.emplace(cardId, &card);
  return card;
}

CardController& CardViews::Show(const core::Card& card) {
  CardController& view = ById(card.id);
  view.InitForCard(card);
  view.object().SetActive(true);
  return view;
}

// The result keeps the order of the cards, which CardStapleLayout turns into their depth.
std::vector<CardController*> CardViews::Show(const std::vector<core::Card>& cards) {
  std::vector<CardController*> views;
  views.reserve(cards.size());
  for (const core::Card& card : cards) views.push_back(&Show(card));
  return views;
}

}  // namespace rummy
