/*
 * Builds one JSON snapshot of the current world on each call and keeps nothing between calls.
 * Scene and size come first, then the first dialog in rule order that is offered, then the
 * controls found by walking the canvases, and the table's part only while a GameController exists.
 * Reachability comes from the same point functions that make the driver's own taps, so both agree
 * on what can be tapped. Coordinates stay in the engine's system until they are written out.
 */
#include "app/autoplay/ScreenGuide.h"

#include <nlohmann/json.hpp>

#include "app/autoplay/DialogRules.h"
#include "app/autoplay/ScreenTaps.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "table/views/CardController.h"
#include "table/presentation/GameController.h"
#include "table/input/HeldCard.h"
#include "table/views/PlayerCardsController.h"
#include "table/views/ScreenMarks.h"

namespace rummy::autoplay {
namespace {

using nlohmann::json;

// The engine's screen has its origin at the bottom-left corner.
json FromTop(const engine::Rect& r) {
  // The upper edge is yMax, so that is what gets subtracted: on a screen 1000 high, a rectangle
  // from y 100 to 150 has its top at 850.
  const float height = static_cast<float>(engine::World::Current().screenHeight());
  return {r.x, height - r.yMax(), r.width, r.height};
}
json FromTop(engine::Vector2 p) {
  return {p.x, static_cast<float>(engine::World::Current().screenHeight()) - p.y};
}

// Every offered control under `o` that a tap reaches, by name.
void CollectControls(const engine::SceneObject& o, json& controls) {
  // An inactive object ends the walk for its whole subtree, while a disabled or covered one is
  // just left out and its children are still visited. Of two controls with the same name, the one
  // visited later stays.
  if (!o.activeInHierarchy()) return;
  const auto* selectable = o.GetComponent<engine::Selectable>();
  if (selectable && selectable->IsInteractable() && Offered(o))
    if (const auto point = ElementTapPoint(o))
      controls[o.name] = {{"rect", FromTop(o.GetComponent<engine::RectTransform>()->worldRect())},
                          {"tap", FromTop(*point)}};
  for (const auto& child : o.children()) CollectControls(*child, controls);
}

json TableGuide(GameController& table) {
  json guide = json::object();
  // Without a game the table's entry is an empty object, so a reader must expect its fields to be
  // absent.
  if (!table.session().game()) return guide;
  const core::GameState& state = *table.session().game();
  guide["localPlayerActs"] = table.LocalPlayerOnTurn() && !table.computerTurns().running() && !state.IsRoundOver();
  guide["cardTaken"] = state.currentPlayerHasCardTaken;
  guide["rideAbove"] = HeldCard::RideAbove();
  json hand = json::array();
  if (table.playerController)
    for (const core::Card& card : state.players[0].cards) {
      // A card that no tap reaches keeps its entry with a null tap, so places in this list match
      // places in the hand.
      const CardController& view = *table.cards().all().at(card.id);
      const auto point = CardTapPoint(view, table.playerController->object());
      hand.push_back({{"rect", FromTop(ScreenRectOf(view))}, {"tap", point ? FromTop(*point) : json()}});
    }
  guide["hand"] = std::move(hand);
  return guide;
}

}  // namespace

std::string ScreenGuide() {
  const engine::World& world = engine::World::Current();
  json guide = {{"scene", world.sceneName()}, {"size", {world.screenWidth(), world.screenHeight()}}};
  guide["dialog"] = nullptr;
  for (const DialogRule& rule : DialogRules())
    if (const engine::SceneObject* dialog = FindOffered(rule.dialog)) {
      guide["dialog"] = rule.dialog;
      guide["dialogButton"] = rule.button;
      break;
    }
  json controls = json::object();
  for (const engine::Canvas* canvas : world.canvases())
    if (canvas->isActiveAndEnabled() && !canvas->behindWorld) CollectControls(canvas->object(), controls);
  guide["controls"] = std::move(controls);
  if (GameController* table = GameController::instance) guide["table"] = TableGuide(*table);
  return guide.dump();
}

}  // namespace rummy::autoplay
