// One step of a turn as a value: a draw, a card laid, a joker swapped, the discard, a bonus
// joker. Everything that plays or reads turns speaks it: the computer players, the hint, the
// table's taps, drags and keys, autoplay and the simulator.
//
// CanApply is the one place that decides whether a step is allowed for the player on turn;
// Apply makes it with the GameState operations, which trust their callers, so Apply expects a
// move that CanApply allows. A refused move says why with a Refusal, whose key names the
// table's text for it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "rules/CardGroup.h"

namespace rummy::core {

class GameState;

enum class Refusal : uint8_t {
  None,
  RoundOver,             // a player has gone out or the round is at its dead end
  NotLocalPlayersTurn,   // a bonus joker while a computer player is on turn
  CardAlreadyTaken,      // a second draw in one turn
  TakeCardFirst,         // a lay-out or the discard before the draw
  DiscardPileEmpty,
  CardNotInHand,
  NoSuchGroup,
  JokerCannotBeginGroup,
  TableHoldsNineGroups,
  CardDoesNotFit,        // not at that end of that group
  NoJokerToSwap,         // no joker of the group that this card may take the place of there
  CompleteGroupFirst,    // a group on the table holds fewer than three cards
};

// A stable name of the reason ("complete_group_first"): for logs and as the key of its text.
std::string_view RefusalKey(Refusal refusal);

struct Move {
  enum class Kind : uint8_t {
    TakeStock,        // draw from the stock, with the card help of helpProbability
    TakeDiscard,      // take the top card of the discard pile
    NewGroup,         // begin a group with cardId
    LayAtFront,       // cardId before the first card of groupId
    LayAtEnd,         // cardId after the last card of groupId
    SwapJoker,        // cardId takes the place of the joker at jokerIndex of groupId
    Discard,          // discard cardId and pass the turn; full groups stay on the table
    DiscardAndClear,  // the computer players' end of turn: the discard, then the full groups cleared
    BonusJoker,       // a new joker into the local player's hand
  };

  Kind kind = Kind::TakeStock;
  int32_t cardId = 0;
  int32_t groupId = 0;
  int32_t jokerIndex = -1;
  float helpProbability = 0;

  static Move TakeStock(float helpProbability = 0) { return {Kind::TakeStock, 0, 0, -1, helpProbability}; }
  static Move TakeDiscard() { return {Kind::TakeDiscard}; }
  static Move NewGroup(int32_t cardId) { return {Kind::NewGroup, cardId}; }
  static Move LayAtFront(int32_t cardId, int32_t groupId) { return {Kind::LayAtFront, cardId, groupId}; }
  static Move LayAtEnd(int32_t cardId, int32_t groupId) { return {Kind::LayAtEnd, cardId, groupId}; }
  // LayAtFront for Prepend, LayAtEnd for Append.
  static Move Lay(int32_t cardId, int32_t groupId, CardGroup::AddType end);
  static Move SwapJoker(int32_t cardId, int32_t groupId, int32_t jokerIndex) {
    return {Kind::SwapJoker, cardId, groupId, jokerIndex};
  }
  static Move Discard(int32_t cardId) { return {Kind::Discard, cardId}; }
  static Move DiscardAndClear(int32_t cardId) { return {Kind::DiscardAndClear, cardId}; }
  static Move BonusJoker() { return {Kind::BonusJoker}; }

  bool IsDraw() const { return kind == Kind::TakeStock || kind == Kind::TakeDiscard; }
  bool IsDiscard() const { return kind == Kind::Discard || kind == Kind::DiscardAndClear; }
  // A card of the hand goes onto the table: a new group, either end of a group, a joker swap.
  bool IsLayOut() const;

  // Refusal::None when the player on turn in `state` may make this move now.
  Refusal CanApply(const GameState& state) const;
  // Makes the move; it must be one that CanApply allows.
  void Apply(GameState& state) const;

  // A short text form, "end 17 305": the kind's word and the numbers it has (see Parse).
  std::string ToString() const;
  // The move that ToString wrote; none for any other text.
  static std::optional<Move> Parse(std::string_view text);

  bool operator==(const Move&) const = default;
};

std::ostream& operator<<(std::ostream& output, const Move& move);

}  // namespace rummy::core
