/*
 * Builds one ordered JSON object from a game state, by value and without changing the state.
 * Players, groups and point events are first gathered in arrays of their own, then moved into the
 * result beside the plain fields and the card piles. Every pile goes through the same card helper,
 * and an empty one gives an empty array.
 */
#include "app/sim/StateJson.h"

namespace rummy::sim {

using nlohmann::ordered_json;

namespace {

ordered_json CardsJson(const std::vector<core::Card>& cards) {
  ordered_json list = ordered_json::array();
  for (const core::Card& card : cards) {
    // Three numbers in braces become a nested array, so a card with id 5, value 10 and colour 2 is
    // written as [5,10,2].
    list.push_back({card.id, card.value, static_cast<int32_t>(card.color)});
  }
  return list;
}

}  // namespace

ordered_json StateJson(const core::GameState& state) {
  ordered_json players = ordered_json::array();
  for (const core::Player& player : state.players) {
    ordered_json p;
    // A player without a name keeps the key, with null as its value.
    p["name"] = player.name ? ordered_json(*player.name) : ordered_json(nullptr);
    p["cards"] = CardsJson(player.cards);
    p["roundPoints"] = player.roundPoints;
    p["playedCardsInCurrentTurn"] = player.playedCardsInCurrentTurn;
    p["points"] = player.points;
    players.push_back(std::move(p));
  }
  ordered_json groups = ordered_json::array();
  for (const core::CardGroup& group : state.groups) {
    ordered_json g;
    g["id"] = group.id;
    g["cards"] = CardsJson(group.cards);
    groups.push_back(std::move(g));
  }
  ordered_json events = ordered_json::array();
  for (const core::EarnedPoints& event : state.earnedPoints) {
    ordered_json e;
    e["points"] = event.points;
    e["cardId"] = event.cardId;
    e["playerId"] = event.playerId;
    e["reason"] = static_cast<int32_t>(event.reason);
    events.push_back(std::move(e));
  }
  // ordered_json writes keys in the order they were first assigned, so moving a line here changes
  // the output.
  ordered_json s;
  s["_sequence"] = state._sequence;
  s["players"] = std::move(players);
  s["playerOnTurn"] = state.playerOnTurn;
  s["roundBeginner"] = state.roundBeginner;
  s["groups"] = std::move(groups);
  s["cardStock"] = CardsJson(state.cardStock);
  s["discardedCards"] = CardsJson(state.discardedCards);
  s["dispensedCards"] = CardsJson(state.dispensedCards);
  s["currentPlayerHasCardTaken"] = state.currentPlayerHasCardTaken;
  s["firstPointsCollected"] = state.firstPointsCollected;
  s["minFirstPointsNeeded"] = state.minFirstPointsNeeded;
  s["earnedPoints"] = std::move(events);
  return s;
}

}  // namespace rummy::sim
