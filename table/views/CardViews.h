// The card views of one table, one per card id: made from the table's card template on first
// use, under the table's object, at the stock's place, from where they fly to wherever the
// refresh puts them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "rules/Card.h"

namespace rummy {

class CardController;

class CardViews {
 public:
  // The template copied for each card; `parent` holds the views; `stock` (may be none) is
  // where a new view first lies.
  void Open(const CardController* cardTemplate, engine::SceneObject& parent, const engine::SceneObject* stock);

  // The view of the card with this id, made when there is none yet.
  CardController& ById(int32_t cardId);
  // The view showing `card` (its value and colour), active.
  CardController& Show(const core::Card& card);
  std::vector<CardController*> Show(const std::vector<core::Card>& cards);
  const std::map<int32_t, CardController*>& all() const { return _views; }

 private:
  const CardController* _template = nullptr;
  engine::SceneObject* _parent = nullptr;
  const engine::SceneObject* _stock = nullptr;
  std::map<int32_t, CardController*> _views;
};

}  // namespace rummy
