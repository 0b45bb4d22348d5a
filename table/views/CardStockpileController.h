// The stock pile: its top card face down, and the tap that draws the card of the turn, with
// the card help of the difficulty setting.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "rules/GameState.h"
#include "table/views/TablePlay.h"

namespace rummy {

class CardStockpileController : public engine::Behaviour {
 public:
  engine::SceneObject* border = nullptr;
  TablePlay* table = nullptr;

  std::shared_ptr<engine::Tween> UpdateState(const TableRefresh& refresh);
  // Bound to a tap on the pile.
  void TakeCardFromStaple();

 protected:
  void Awake() override;
};

}  // namespace rummy
