// What one player at the table sees of a game: its own hand, the groups on the table, the
// discard and dispensed piles, how many cards every hand holds, the scores and the round.
// The strong opponent plans on this view alone, so that it cannot read the order of the stock
// or the cards of another player; the cards it has not seen are counted from the deck.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/Card.h"
#include "rules/CardGroup.h"
#include "rules/GameState.h"

namespace rummy {

// How many cards of each kind are still unseen (in the stock or in other hands).
class UnseenCards {
 public:
  int32_t Count(const core::Card& kind) const { return _counts[Index(kind)]; }
  int32_t Total() const { return _total; }
  // Mean of the cards' Points (20 for a joker): the expected value of one card in a hand.
  double MeanPoints() const;
  // Calls `visit(kind, count)` for every kind of card that is still unseen.
  template <class Visit>
  void ForEachKind(Visit&& visit) const {
    for (int32_t colour = 1; colour <= 4; ++colour) {
      for (int32_t value = 1; value <= 12; ++value) {
        const core::Card kind{0, value, static_cast<core::Card::Color>(colour)};
        if (Count(kind) > 0) visit(kind, Count(kind));
      }
    }
    const core::Card joker{};
    if (Count(joker) > 0) visit(joker, Count(joker));
  }

  // The 200 cards of a new game.
  static UnseenCards Deck();
  // Takes the cards in `seen` out of the count.
  void Remove(const std::vector<core::Card>& seen);

 private:
  static std::size_t Index(const core::Card& card) {
    return card.IsJoker() ? 0 : static_cast<std::size_t>((static_cast<int32_t>(card.color) - 1) * 12 + card.value);
  }
  std::array<int32_t, 49> _counts{};
  int32_t _total = 0;
};

struct TableView {
  int32_t seat = 0;  // the player on turn, whose view this is
  int32_t finishedRounds = 0;
  bool cardTaken = false;
  std::vector<core::Card> hand;
  std::vector<core::CardGroup> groups;
  std::vector<core::Card> discardPile;  // top card last
  std::vector<core::Card> dispensedPile;
  std::vector<int32_t> handSizes;    // by seat
  std::vector<int32_t> roundPoints;  // points of the current round, by seat
  std::vector<int32_t> totals;       // points of the finished rounds, by seat
  int32_t stockSize = 0;

  // The view of the player on turn in `state`.
  static TableView Of(const core::GameState& state);

  int32_t Players() const { return static_cast<int32_t>(handSizes.size()); }
  int32_t NextSeat() const { return (seat + 1) % Players(); }
  UnseenCards Unseen() const;
};

}  // namespace rummy
