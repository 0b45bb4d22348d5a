/*
 * Translates between game states and moves without changing either. MoveBetween uses the
 * card-taken flag and the player on turn to decide which phase a step belongs to, then one of
 * three helpers names the move by comparing card ids in hands, discard pile and groups.
 * MovesOfChain applies this pair by pair, and CanCarryOut answers the reverse question, whether a
 * move fits a given state.
 */
#include "app/autoplay/TurnMoves.h"

#include <algorithm>

namespace rummy::autoplay {

using core::Card;
using core::CardGroup;
using core::GameState;
using AddType = CardGroup::AddType;

namespace {

// The pointer leads into the caller's vector and holds only while that vector is neither changed
// nor destroyed.
const Card* FindCard(const std::vector<Card>& cards, int32_t id) {
  const auto found = std::find_if(cards.begin(), cards.end(), [id](const Card& card) { return card.id == id; });
  return found == cards.end() ? nullptr : &*found;
}

std::optional<Move> DrawBetween(const GameState& before, const GameState& after) {
  const auto& handBefore = before.CurrentPlayer().cards;
  // The hand is looked up by the earlier state's player index, so both hands belong to the same
  // player.
  const auto& handAfter = after.players[static_cast<std::size_t>(before.playerOnTurn)].cards;
  const bool tookDiscardTop =
      before.discardedCards.empty() ? handAfter.size() == handBefore.size()
                                    : FindCard(handAfter, before.discardedCards.back().id) != nullptr;
  return Move{tookDiscardTop ? Move::Kind::TakeDiscardTop : Move::Kind::DrawFromStock};
}

// The discard passes the turn; the full groups may be cleared in the same step.
std::optional<Move> DiscardBetween(const GameState& before, const GameState& after) {
  if (after.discardedCards.empty()) return std::nullopt;
  const int32_t top = after.discardedCards.back().id;
  // The new top must come from the hand of the player who was on turn; otherwise the step is not a
  // discard and yields none.
  if (!FindCard(before.CurrentPlayer().cards, top)) return std::nullopt;
  return Move{Move::Kind::Discard, top};
}

// Returns at the first group that differs, so it expects states one move apart. Groups are matched
// by id, and since the loop runs over the later state, a group that has vanished goes unnoticed.
std::optional<Move> GroupMoveBetween(const GameState& before, const GameState& after) {
  for (const CardGroup& group : after.groups) {
    const CardGroup* old = before.GetGroupById(group.id);
    if (!old) {
      if (group.cards.size() != 1) return std::nullopt;
      return Move{Move::Kind::NewGroup, group.cards.front().id};
    }
    if (group.cards.size() == old->cards.size() + 1) {
      // One more card means it was laid at an end, and the first id tells which: 5, 6, 7 becoming
      // 4, 5, 6, 7 is the front, becoming 5, 6, 7, 8 the end.
      if (group.cards.front().id != old->cards.front().id)
        return Move{Move::Kind::LayAtFront, group.cards.front().id, group.id};
      return Move{Move::Kind::LayAtEnd, group.cards.back().id, group.id};
    }
    if (group.cards.size() != old->cards.size()) continue;
    // With equal sizes only a swap is left to find. If ids 21, 90, 23 become 21, 22, 23 and 90 is
    // a joker, the result is card 22 with joker index 1.
    for (std::size_t i = 0; i < group.cards.size(); ++i) {
      if (old->cards[i].IsJoker() && group.cards[i].id != old->cards[i].id)
        return Move{Move::Kind::SwapForJoker, group.cards[i].id, group.id, static_cast<int32_t>(i)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string Describe(const Move& move) {
  const std::string card = "card " + std::to_string(move.cardId);
  const std::string group = "group " + std::to_string(move.groupId);
  switch (move.kind) {
    case Move::Kind::DrawFromStock: return "draw from the stock";
    case Move::Kind::TakeDiscardTop: return "take the top of the discard pile";
    case Move::Kind::NewGroup: return card + " begins a new group";
    case Move::Kind::LayAtFront: return card + " at the front of " + group;
    case Move::Kind::LayAtEnd: return card + " at the end of " + group;
    case Move::Kind::SwapForJoker:
      return card + " for the joker at " + std::to_string(move.jokerIndex) + " of " + group;
    case Move::Kind::Discard: return "discard " + card;
  }
  return card;
}

// Before the draw the only valid step is one that takes a card and keeps the same player on turn.
// After it, a changed player or a cleared flag means the turn was ended by a discard, and anything
// else must show in the groups.
std::optional<Move> MoveBetween(const GameState& before, const GameState& after) {
  if (!before.currentPlayerHasCardTaken) {
    if (!after.currentPlayerHasCardTaken || after.playerOnTurn != before.playerOnTurn) return std::nullopt;
    return DrawBetween(before, after);
  }
  if (after.playerOnTurn != before.playerOnTurn || !after.currentPlayerHasCardTaken)
    return DiscardBetween(before, after);
  return GroupMoveBetween(before, after);
}

std::vector<Move> MovesOfChain(const std::vector<GameState>& chain) {
  std::vector<Move> moves;
  // Starting at 1 pairs each state with its predecessor, so n states give at most n - 1 moves and
  // an empty or single-state chain gives none.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const std::optional<Move> move = MoveBetween(chain[i - 1], chain[i]);
    if (!move) break;
    moves.push_back(*move);
  }
  return moves;
}

// Draws are settled first because they need the opposite of all other moves: no card taken yet.
// The rest also need the card to be in the hand of the player on turn.
bool CanCarryOut(const Move& move, const GameState& state) {
  if (move.IsDraw()) return !state.currentPlayerHasCardTaken;
  if (!state.currentPlayerHasCardTaken) return false;
  const Card* card = FindCard(state.CurrentPlayer().cards, move.cardId);
  if (!card) return false;
  // May be null, as for a new group or a discard; the cases that need a group check for it.
  const CardGroup* group = state.GetGroupById(move.groupId);
  switch (move.kind) {
    case Move::Kind::NewGroup:
      return !card->IsJoker() && static_cast<int32_t>(state.groups.size()) < GameState::MAX_ALLOWED_GROUPS;
    case Move::Kind::LayAtFront: {
      // A missing group counts as no fit, and a card that fits both ends is accepted at either.
      const AddType fit = group ? group->CanAddCard(*card) : AddType::None;
      return fit == AddType::Prepend || fit == AddType::Both;
    }
    case Move::Kind::LayAtEnd: {
      const AddType fit = group ? group->CanAddCard(*card) : AddType::None;
      return fit == AddType::Append || fit == AddType::Both;
    }
    case Move::Kind::SwapForJoker:
      // The joker this card can replace must be the very one the move names, not just some joker
      // of the group.
      return group && !card->IsJoker() && group->CanReplaceJoker(*card) == move.jokerIndex;
    case Move::Kind::Discard: return state.CanCompleteRound();
    default: return false;
  }
}

// A card replaces the best so far if it is the first, if it is a plain card against a joker, or if
// it has strictly more points within the same kind. Points 5, 10, 10 thus give the first 10, and
// an empty hand gives none.
std::optional<Card> HighestCard(const std::vector<Card>& hand) {
  std::optional<Card> highest;
  for (const Card& card : hand) {
    const bool better = !highest || (highest->IsJoker() && !card.IsJoker()) ||
                        (highest->IsJoker() == card.IsJoker() && card.Points() > highest->Points());
    if (better) highest = card;
  }
  return highest;
}

}  // namespace rummy::autoplay
