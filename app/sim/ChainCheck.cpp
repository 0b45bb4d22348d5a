#include "app/sim/ChainCheck.h"

#include <algorithm>
#include <optional>
#include <span>
#include <sstream>
#include <variant>

namespace rummy::sim {

using core::Card;
using core::CardGroup;
using core::GameState;

namespace {

enum class Move { Draw, JokerSwap, NewGroup, AddToGroup, Discard };

std::string SavedForm(const GameState& state) {
  std::ostringstream bytes;
  state.Serialize(bytes);
  return bytes.str();
}

bool SameCards(std::span<const Card> a, std::span<const Card> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool SameGroups(const std::vector<CardGroup>& a, const std::vector<CardGroup>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CardGroup& x, const CardGroup& y) {
    return x.id == y.id && SameCards(x.cards, y.cards);
  });
}

bool SamePiles(const GameState& a, const GameState& b) {
  return SameCards(a.cardStock, b.cardStock) && SameCards(a.discardedCards, b.discardedCards) &&
         SameCards(a.dispensedCards, b.dispensedCards);
}

// The card that `longer` holds beyond `shorter`, when `longer` is `shorter` with exactly one
// card inserted somewhere.
std::optional<Card> InsertedCard(std::span<const Card> shorter, std::span<const Card> longer) {
  if (longer.size() != shorter.size() + 1) return std::nullopt;
  std::size_t i = 0;
  while (i < shorter.size() && shorter[i] == longer[i]) ++i;
  if (!SameCards(shorter.subspan(i), longer.subspan(i + 1))) return std::nullopt;
  return longer[i];
}

bool OtherHandsUnchanged(const GameState& before, const GameState& after, std::size_t mover) {
  for (std::size_t p = 0; p < before.players.size(); ++p) {
    if (p != mover && !SameCards(before.players[p].cards, after.players[p].cards)) return false;
  }
  return true;
}

using MoveOrProblem = std::variant<Move, std::string>;

MoveOrProblem DrawBetween(const GameState& before, const GameState& after, const Card& drawn) {
  if (!SameGroups(before.groups, after.groups)) return "the draw changed the table";
  const auto& pile = before.discardedCards;
  if (!pile.empty() && pile.back() == drawn &&
      SameCards(std::span(pile).first(pile.size() - 1), after.discardedCards)) {
    return Move::Draw;
  }
  if (!before.cardStock.empty()) {
    const auto& stock = before.cardStock;
    if (stock.back() == drawn && SameCards(std::span(stock).first(stock.size() - 1), after.cardStock) &&
        SameCards(pile, after.discardedCards)) {
      return Move::Draw;
    }
    return "the drawn card is neither the stock's nor the discard pile's top card";
  }
  // An empty stock is refilled from the discard and dispensed piles before the draw.
  return Move::Draw;
}

MoveOrProblem DiscardBetween(const GameState& before, const GameState& after) {
  const auto mover = static_cast<std::size_t>(before.playerOnTurn);
  const auto discarded = InsertedCard(after.players[mover].cards, before.players[mover].cards);
  if (!discarded) return "the turn passed without exactly one card leaving the hand";
  if (after.discardedCards.empty() || !(after.discardedCards.back() == *discarded) ||
      !SameCards(before.discardedCards, std::span(after.discardedCards).first(after.discardedCards.size() - 1))) {
    return "the card that left the hand is not the new top of the discard pile";
  }
  if (!SameCards(before.cardStock, after.cardStock)) return "the discard changed the stock";
  if (!before.CanCompleteRound()) return "discarded while the turn could not end";
  if (after.currentPlayerHasCardTaken) return "the next player starts with a card taken";
  GameState cleared = before;
  cleared.ClearCompleteGroups();
  if (!SameGroups(cleared.groups, after.groups) || !SameCards(cleared.dispensedCards, after.dispensedCards)) {
    return "the table after the discard is not the table with its full groups cleared";
  }
  return Move::Discard;
}

// A move within the turn: a joker swap, a new group, or a card added to a group.
MoveOrProblem LayOutBetween(const GameState& before, const GameState& after) {
  if (!SamePiles(before, after)) return "a lay-out changed the piles";
  const auto& handBefore = before.CurrentPlayer().cards;
  const auto& handAfter = after.CurrentPlayer().cards;
  if (after.groups.size() == before.groups.size() + 1) {
    const CardGroup& added = after.groups.back();
    const auto card = InsertedCard(handAfter, handBefore);
    if (!SameGroups(before.groups, std::vector(after.groups.begin(), after.groups.end() - 1)) || !card ||
        added.cards.size() != 1 || !(added.cards[0] == *card) || card->IsJoker()) {
      return "a new group that is not one non-joker card of the hand";
    }
    if (static_cast<int32_t>(before.groups.size()) >= GameState::MAX_ALLOWED_GROUPS) return "a group over the limit";
    return Move::NewGroup;
  }
  if (after.groups.size() != before.groups.size()) return "groups vanished within the turn";
  std::optional<std::size_t> changed;
  for (std::size_t g = 0; g < before.groups.size(); ++g) {
    if (before.groups[g].id != after.groups[g].id) return "the groups changed their order";
    if (SameCards(before.groups[g].cards, after.groups[g].cards)) continue;
    if (changed) return "two groups changed in one move";
    changed = g;
  }
  if (!changed) return "two consecutive states without a move";
  const CardGroup& was = before.groups[*changed];
  const CardGroup& is = after.groups[*changed];
  if (const auto card = InsertedCard(handAfter, handBefore)) {
    const auto fit = was.CanAddCard(*card);
    const bool front = is.cards.front() == *card && SameCards(was.cards, std::span(is.cards).subspan(1));
    const bool back = is.cards.back() == *card && SameCards(was.cards, std::span(is.cards).first(was.cards.size()));
    const bool allowed = fit == CardGroup::AddType::Both || (front && fit == CardGroup::AddType::Prepend) ||
                         (back && fit == CardGroup::AddType::Append);
    if (!(front || back) || !allowed) return "a card added to a group where it does not fit";
    return Move::AddToGroup;
  }
  if (handBefore.size() != handAfter.size() || was.cards.size() != is.cards.size()) {
    return "a group changed in a way no move makes";
  }
  for (std::size_t k = 0; k < handBefore.size(); ++k) {
    if (handBefore[k] == handAfter[k]) continue;
    const Card& card = handBefore[k];
    const int32_t index = was.CanReplaceJoker(card);
    if (card.IsJoker() || index < 0) return "a joker swap that the rules do not allow";
    const auto at = static_cast<std::size_t>(index);
    GameState swapped = before;
    swapped.ReplaceJoker(card.id, was.id, index);
    if (!SameCards(swapped.CurrentPlayer().cards, handAfter) || !SameCards(swapped.groups[*changed].cards, is.cards) ||
        !(is.cards[at] == card)) {
      return "a joker swap that is not the swap the rules make";
    }
    return Move::JokerSwap;
  }
  return "a group changed while the hand stayed the same";
}

MoveOrProblem MoveBetween(const GameState& before, const GameState& after) {
  if (before.players.size() != after.players.size()) return "the number of players changed";
  const auto mover = static_cast<std::size_t>(before.playerOnTurn);
  if (!OtherHandsUnchanged(before, after, mover)) return "another player's hand changed";
  if (after.playerOnTurn != before.playerOnTurn) {
    if (after.playerOnTurn != (before.playerOnTurn + 1) % static_cast<int32_t>(before.players.size())) {
      return "the turn passed to the wrong player";
    }
    return DiscardBetween(before, after);
  }
  if (!before.currentPlayerHasCardTaken && after.currentPlayerHasCardTaken) {
    const auto drawn = InsertedCard(before.players[mover].cards, after.players[mover].cards);
    if (!drawn || !(after.players[mover].cards.back() == *drawn)) return "the draw did not add one card to the hand";
    return DrawBetween(before, after, *drawn);
  }
  if (!after.currentPlayerHasCardTaken) return "a move before the draw";
  return LayOutBetween(before, after);
}

}  // namespace

std::vector<std::string> CheckChain(const GameState& before, const GameState& given,
                                    const std::vector<GameState>& chain) {
  std::vector<std::string> problems;
  GameState untouched = before;
  untouched.rnd = given.rnd;
  if (SavedForm(untouched) != SavedForm(given)) problems.emplace_back("the search changed the given state");
  if (chain.size() < 2) {
    problems.emplace_back("a chain without a draw");
    return problems;
  }
  if (SavedForm(chain.front()) != SavedForm(given)) problems.emplace_back("the chain does not start with the given state");
  for (std::size_t k = 1; k < chain.size(); ++k) {
    const std::string step = "step " + std::to_string(k) + ": ";
    const MoveOrProblem move = MoveBetween(chain[k - 1], chain[k]);
    if (const auto* problem = std::get_if<std::string>(&move)) {
      problems.push_back(step + *problem);
      continue;
    }
    const Move kind = std::get<Move>(move);
    if ((k == 1) != (kind == Move::Draw)) problems.push_back(step + "the draw must be the first move, and the only one");
    const bool last = k + 1 == chain.size();
    if (kind == Move::Discard && !last) problems.push_back(step + "a discard before the end of the chain");
    if (!last && chain[k].RoundWinnerPlayerIndex() >= 0) problems.push_back(step + "a round winner before the end");
    if (last && kind != Move::Discard && chain[k].RoundWinnerPlayerIndex() != before.playerOnTurn) {
      problems.push_back(step + "the chain ends neither with a discard nor with the player gone out");
    }
  }
  return problems;
}

}  // namespace rummy::sim
