/*
 * Copies out of a game state what the player on turn sees, and counts the cards that player has
 * not seen. The stock and the other hands enter only as sizes. The count starts from the full deck
 * and loses each card in view.
 */
#include "ai/TableView.h"

namespace rummy {

using core::Card;

double UnseenCards::MeanPoints() const {
  // Nothing unseen gives a mean of 0 instead of a division by zero.
  if (_total == 0) return 0;
  int32_t points = 0;
  ForEachKind([&](const Card& kind, int32_t count) { points += kind.Points() * count; });
  return static_cast<double>(points) / _total;
}

UnseenCards UnseenCards::Deck() {
  constexpr int32_t kCopies = 4;
  constexpr int32_t kJokers = 8;
  UnseenCards deck;
  // Slot 0 holds the jokers; colour 2, value 3 has slot (2 - 1) * 12 + 3 = 15.
  for (std::size_t i = 1; i < deck._counts.size(); ++i) deck._counts[i] = kCopies;
  deck._counts[0] = kJokers;
  deck._total = 48 * kCopies + kJokers;
  return deck;
}

void UnseenCards::Remove(const std::vector<Card>& seen) {
  for (const Card& card : seen) {
    // The card help and granted jokers can make more copies of a kind than the deck holds.
    int32_t& count = _counts[Index(card)];
    // Skipping a used-up kind keeps `_total` the sum of the counts, which MeanPoints divides by.
    if (count == 0) continue;
    --count;
    --_total;
  }
}

TableView TableView::Of(const core::GameState& state) {
  TableView view;
  view.seat = state.playerOnTurn;
  view.finishedRounds = static_cast<int32_t>(state.players.empty() ? 0 : state.players[0].roundPoints.size());
  view.cardTaken = state.currentPlayerHasCardTaken;
  // The view holds copies, so later moves on `state` do not change it.
  view.hand = state.CurrentPlayer().cards;
  view.groups = state.groups;
  view.discardPile = state.discardedCards;
  view.dispensedPile = state.dispensedCards;
  for (const auto& player : state.players) {
    view.handSizes.push_back(static_cast<int32_t>(player.cards.size()));
    view.roundPoints.push_back(player.points);
    view.totals.push_back(player.RoundPointsSum());
  }
  view.stockSize = static_cast<int32_t>(state.cardStock.size());
  return view;
}

UnseenCards TableView::Unseen() const {
  UnseenCards unseen = UnseenCards::Deck();
  unseen.Remove(hand);
  for (const auto& group : groups) unseen.Remove(group.cards);
  unseen.Remove(discardPile);
  unseen.Remove(dispensedPile);
  return unseen;
}

}  // namespace rummy
