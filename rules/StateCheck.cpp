/*
 * Counts a game's cards over all their places and gathers every inconsistency it finds as text.
 * CheckState runs the state's own check first, then looks for repeated ids, then compares the
 * total, and goes on after a finding so that one call reports them all.
 */
#include "rules/StateCheck.h"

#include <span>
#include <unordered_set>

namespace rummy::core {

std::size_t CountCards(const GameState& state) {
  std::size_t count = state.cardStock.size() + state.discardedCards.size() + state.dispensedCards.size();
  for (const auto& player : state.players) count += player.cards.size();
  for (const CardGroup& group : state.groups) count += group.cards.size();
  return count;
}

std::vector<std::string> CheckState(const GameState& state, std::size_t cardsInGame) {
  std::vector<std::string> problems;
  // An exception from the state's own check becomes one entry in the list, and the checks below
  // still run.
  try {
    state.CheckCardConsistence();
  } catch (const std::exception& e) {
    problems.emplace_back(e.what());
  }
  // One set serves all places, so a card in hand 0 and in the stock is reported once, as "again in
  // the stock".
  std::unordered_set<int32_t> ids;
  const auto place = [&](std::span<const Card> cards, const std::string& where) {
    for (const Card& card : cards)
      if (!ids.insert(card.id).second) problems.push_back("card " + card.ToString() + " twice, again in " + where);
  };
  for (std::size_t p = 0; p < state.players.size(); ++p) place(state.players[p].cards, "hand " + std::to_string(p));
  for (const CardGroup& group : state.groups) place(group.cards, "group " + std::to_string(group.id));
  place(state.cardStock, "the stock");
  place(state.discardedCards, "the discard pile");
  place(state.dispensedCards, "the dispensed pile");
  // The ids alone would not show a lost card: 199 different cards hold no duplicate.
  if (const std::size_t count = CountCards(state); count != cardsInGame) {
    problems.push_back(std::to_string(count) + " cards in the game instead of " + std::to_string(cardsInGame));
  }
  return problems;
}

}  // namespace rummy::core
