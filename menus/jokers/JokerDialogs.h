// Scene builders of the jokers: the table's joker control with its get-more-jokers dialog,
// and the daily free-joker offer. Build them after the other elements of the canvas, so that
// the dialogs are drawn over them.
//
// Object names: "Joker button"; "Get jokers dialog" with "Joker video" and "Get jokers close";
// "Free jokers dialog" with "Free jokers take".
#pragma once

#include "menus/jokers/BonusManager.h"
#include "menus/jokers/FreeJokerDialogController.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

// The joker control at the bottom right of `canvas`, with its label and the bounce that plays
// when the reserve grows, and the hidden get-more-jokers dialog that carries the manager. The
// table sets the manager's onBonusGrantedEvent listener and jokerAccepted.
BonusManager& BuildJokerControl(engine::SceneObject& canvas);

// The hidden daily offer; its jokers go to `bonusManager`, or into the stored reserve when it
// is none.
FreeJokerDialogController& BuildFreeJokerDialog(engine::SceneObject& canvas, BonusManager* bonusManager);

}  // namespace rummy
