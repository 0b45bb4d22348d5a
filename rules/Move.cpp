/*
 * Judges, makes, writes and reads single steps of a turn. CanApply only looks at the state and
 * returns the first reason against a step, while Apply hands the step to the matching GameState
 * operation, which changes the state and does not repeat all of these checks. A caller therefore
 * asks CanApply first and calls Apply on the same, unchanged state. ToString and Parse share one
 * table of words and number counts, so the written and the read form stay alike.
 */
#include "rules/Move.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "rules/GameState.h"

namespace rummy::core {

using AddType = CardGroup::AddType;

namespace {

// Returns null for a missing card, where GameState::HandIndexOf throws, so that CanApply can
// answer with a refusal. The pointer is valid only until the hand changes.
const Card* FindInHand(const GameState& state, int32_t cardId) {
  const std::vector<Card>& hand = state.CurrentPlayer().cards;
  const auto found = std::find_if(hand.begin(), hand.end(), [cardId](const Card& card) { return card.id == cardId; });
  return found == hand.end() ? nullptr : &*found;
}

// A card that fits at both ends is reported as Both and so passes for either one.
bool FitsAt(AddType fit, AddType end) { return fit == end || fit == AddType::Both; }

// The rules of a lay-out once the card is known to be in the hand after the draw.
Refusal LayOutRefusal(const Move& move, const GameState& state, const Card& card) {
  // Handled before the group is looked up, because a new group has no groupId yet.
  if (move.kind == Move::Kind::NewGroup) {
    if (card.IsJoker()) return Refusal::JokerCannotBeginGroup;
    if (static_cast<int32_t>(state.groups.size()) >= GameState::MAX_ALLOWED_GROUPS)
      return Refusal::TableHoldsNineGroups;
    return Refusal::None;
  }
  const CardGroup* group = state.GetGroupById(move.groupId);
  if (!group) return Refusal::NoSuchGroup;
  switch (move.kind) {
    case Move::Kind::LayAtFront:
      return FitsAt(group->CanAddCard(card), AddType::Prepend) ? Refusal::None : Refusal::CardDoesNotFit;
    case Move::Kind::LayAtEnd:
      return FitsAt(group->CanAddCard(card), AddType::Append) ? Refusal::None : Refusal::CardDoesNotFit;
    default:  // SwapJoker
      // The index must be the very one the group names for this card. The test for >= 0 keeps the
      // default index -1 from passing as a match.
      return !card.IsJoker() && move.jokerIndex >= 0 && group->CanReplaceJoker(card) == move.jokerIndex
                 ? Refusal::None
                 : Refusal::NoJokerToSwap;
  }
}

// Each kind's word in the text form and how many numbers follow it.
struct Word {
  Move::Kind kind;
  std::string_view word;
  // Counts from the front of the fixed order cardId, groupId, jokerIndex: 2 means the first two.
  int numbers;
};
// Both directions search this table, so its order is free, but each Kind needs an entry: WordOf
// uses the found entry without checking for the end.
constexpr std::array<Word, 9> kWords{{
    {Move::Kind::TakeStock, "stock", 0},
    {Move::Kind::TakeDiscard, "discard-pile", 0},
    {Move::Kind::NewGroup, "new", 1},
    {Move::Kind::LayAtFront, "front", 2},
    {Move::Kind::LayAtEnd, "end", 2},
    {Move::Kind::SwapJoker, "swap", 3},
    {Move::Kind::Discard, "discard", 1},
    {Move::Kind::DiscardAndClear, "discard-clear", 1},
    {Move::Kind::BonusJoker, "bonus-joker", 0},
}};

const Word& WordOf(Move::Kind kind) {
  return *std::find_if(kWords.begin(), kWords.end(), [kind](const Word& word) { return word.kind == kind; });
}

// The parts are views into the caller's text and must not outlive it. Two spaces in a row, or one
// at the end, give an empty part, which Parse then rejects.
std::vector<std::string_view> SplitAtSpaces(std::string_view text) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  for (std::size_t space; (space = text.find(' ')) != std::string_view::npos; text.remove_prefix(space + 1))
    parts.push_back(text.substr(0, space));
  parts.push_back(text);
  return parts;
}

// The whole text has to be the number: "17" is read, while "17x", " 17", an empty text and a value
// too large for the type give none.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view RefusalKey(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return "none";
    case Refusal::RoundOver: return "round_over";
    case Refusal::NotLocalPlayersTurn: return "not_local_players_turn";
    case Refusal::CardAlreadyTaken: return "card_already_taken";
    case Refusal::TakeCardFirst: return "take_card_first";
    case Refusal::DiscardPileEmpty: return "discard_pile_empty";
    case Refusal::CardNotInHand: return "card_not_in_hand";
    case Refusal::NoSuchGroup: return "no_such_group";
    case Refusal::JokerCannotBeginGroup: return "joker_cannot_begin_group";
    case Refusal::TableHoldsNineGroups: return "table_holds_nine_groups";
    case Refusal::CardDoesNotFit: return "card_does_not_fit";
    case Refusal::NoJokerToSwap: return "no_joker_to_swap";
    case Refusal::CompleteGroupFirst: return "complete_group_first";
  }
  // Reached only by a value outside the enum; the switch has a case for each Refusal.
  return "unknown";
}

// Both and None name no single end, so they throw here instead of becoming a move.
Move Move::Lay(int32_t cardId, int32_t groupId, AddType end) {
  if (end != AddType::Prepend && end != AddType::Append)
    throw std::invalid_argument("Illegal AddType " + std::string(CardGroup::AddTypeName(end)));
  return end == AddType::Prepend ? LayAtFront(cardId, groupId) : LayAtEnd(cardId, groupId);
}

bool Move::IsLayOut() const {
  return kind == Kind::NewGroup || kind == Kind::LayAtFront || kind == Kind::LayAtEnd || kind == Kind::SwapJoker;
}

// The order decides which reason is given when several apply: a finished round comes first, then
// the draw, then the card, and last the groups.
Refusal Move::CanApply(const GameState& state) const {
  if (state.IsRoundOver()) return Refusal::RoundOver;
  // Stands before the checks on the draw, so the bonus joker may come before or after it.
  if (kind == Kind::BonusJoker) return state.playerOnTurn == 0 ? Refusal::None : Refusal::NotLocalPlayersTurn;
  if (IsDraw()) {
    if (state.currentPlayerHasCardTaken) return Refusal::CardAlreadyTaken;
    if (kind == Kind::TakeDiscard && state.discardedCards.empty()) return Refusal::DiscardPileEmpty;
    return Refusal::None;
  }
  if (!state.currentPlayerHasCardTaken) return Refusal::TakeCardFirst;
  const Card* card = FindInHand(state, cardId);
  if (!card) return Refusal::CardNotInHand;
  if (IsDiscard()) return state.CanCompleteRound() ? Refusal::None : Refusal::CompleteGroupFirst;
  return LayOutRefusal(*this, state, *card);
}

void Move::Apply(GameState& state) const {
  switch (kind) {
    case Kind::TakeStock: state.TakeCardFromStock(helpProbability); return;
    case Kind::TakeDiscard: state.TakeFromDiscardStock(); return;
    case Kind::NewGroup: state.MoveCardToNewGroup(cardId); return;
    case Kind::LayAtFront: state.MoveCardToGroup(groupId, cardId, AddType::Prepend); return;
    case Kind::LayAtEnd: state.MoveCardToGroup(groupId, cardId, AddType::Append); return;
    case Kind::SwapJoker: state.ReplaceJoker(cardId, groupId, jokerIndex); return;
    case Kind::Discard:
    case Kind::DiscardAndClear: {
      const Card* card = FindInHand(state, cardId);
      if (!card) throw std::invalid_argument("Unknown card with id " + std::to_string(cardId));
      // `card` points into the hand that this call shortens, so it is not used afterwards.
      state.CompleteRound(*card);
      // Clearing follows CompleteRound, whose first-points check still has to count the full
      // groups.
      if (kind == Kind::DiscardAndClear) state.ClearCompleteGroups();
      return;
    }
    case Kind::BonusJoker: state.GiveJokerToLocalPlayer(); return;
  }
}

std::string Move::ToString() const {
  const Word& word = WordOf(kind);
  std::string text(word.word);
  // A help of 0 is the default and is left out, so a plain draw is just "stock".
  if (kind == Kind::TakeStock && helpProbability != 0) {
    std::array<char, 32> digits{};
    // to_chars writes the shortest digits that read back as the same float, so Parse restores an
    // equal move.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), helpProbability).ptr;
    text += ' ';
    text.append(digits.data(), end);
  }
  // The same order as the fields in Parse. LayAtEnd(17, 305) has two numbers and becomes "end 17
  // 305".
  const int32_t numbers[] = {cardId, groupId, jokerIndex};
  for (int i = 0; i < word.numbers; ++i) text += ' ' + std::to_string(numbers[i]);
  return text;
}

std::optional<Move> Move::Parse(std::string_view text) {
  const std::vector<std::string_view> parts = SplitAtSpaces(text);
  if (parts.empty()) return std::nullopt;
  const auto word = std::find_if(kWords.begin(), kWords.end(), [&](const Word& w) { return w.word == parts[0]; });
  if (word == kWords.end()) return std::nullopt;
  // Fields the kind does not use keep their defaults, as in the factory functions, so a parsed
  // move compares equal to the one written.
  Move move{word->kind};
  // Only a draw with help has this optional number; "stock" alone falls through to the general
  // count below.
  if (move.kind == Kind::TakeStock && parts.size() == 2) {
    const auto help = ParseNumber<float>(parts[1]);
    if (!help || *help == 0) return std::nullopt;  // a help of 0 is written as no number
    move.helpProbability = *help;
    return move;
  }
  // The word itself is one part, so "swap" with three numbers needs exactly four; too few or too
  // many give no move.
  if (parts.size() != static_cast<std::size_t>(word->numbers) + 1) return std::nullopt;
  int32_t* fields[] = {&move.cardId, &move.groupId, &move.jokerIndex};
  for (int i = 0; i < word->numbers; ++i) {
    const auto number = ParseNumber<int32_t>(parts[static_cast<std::size_t>(i) + 1]);
    if (!number) return std::nullopt;
    *fields[i] = *number;
  }
  return move;
}

std::ostream& operator<<(std::ostream& output, const Move& move) { return output << move.ToString(); }

}  // namespace rummy::core
