// The dispensed pile: the cards of full groups cleared from the table, face up.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "table/views/TablePlay.h"

namespace rummy {

class DispensedCardsController : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Tween> UpdateState(const TableRefresh& refresh);
};

}  // namespace rummy
