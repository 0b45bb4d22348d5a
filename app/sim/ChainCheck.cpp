/*
 * Checks a finished computer turn by playing it again: each move is tested against the rules on
 * the state before it, applied to a copy, and the result is compared with the next state of the
 * chain. CheckChain first makes sure that states and moves pair up, then hands each pair to
 * StepProblem and checks the order of the moves itself. The given state is compared by its saved
 * bytes, the steps field by field. Problems are collected as texts, and the inputs stay unchanged.
 */
#include "app/sim/ChainCheck.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <tuple>

namespace rummy::sim {

using core::GameState;
using core::Move;

namespace {

// Everything that Serialize writes takes part in a comparison of this form, the generator
// included.
std::string SavedForm(const GameState& state) {
  std::ostringstream bytes;
  state.Serialize(bytes);
  return bytes.str();
}

// "card does not fit" for Refusal::CardDoesNotFit.
std::string Reason(core::Refusal refusal) {
  std::string text(core::RefusalKey(refusal));
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// Order counts: the same cards in another order are different. With both end iterators given,
// std::equal returns false for lists of unequal length instead of reading past the shorter one.
bool SameCards(const std::vector<core::Card>& a, const std::vector<core::Card>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const core::Card& x, const core::Card& y) {
    return x.id == y.id && x.value == y.value && x.color == y.color;  // the card help changes value and colour
  });
}

// The fields of the saved form but the generator and the scoring events, which are the
// search's own; compared in place, as the saved form of every step would cost more than the
// turn's search.
bool SameGame(const GameState& a, const GameState& b) {
  const auto samePlayer = [](const core::Player& x, const core::Player& y) {
    return x.name == y.name && SameCards(x.cards, y.cards) && x.roundPoints == y.roundPoints &&
           x.playedCardsInCurrentTurn == y.playedCardsInCurrentTurn && x.points == y.points;
  };
  // Groups are paired by position, so the same groups in another order count as a difference.
  const auto sameGroup = [](const core::CardGroup& x, const core::CardGroup& y) {
    return x.id == y.id && SameCards(x.cards, y.cards);
  };
  // std::tie builds tuples of references, so nothing is copied. A new GameState field that moves
  // can change must be added here, or a wrong value in it goes unnoticed.
  return std::tie(a._sequence, a.playerOnTurn, a.roundBeginner, a.currentPlayerHasCardTaken, a.firstPointsCollected,
                  a.minFirstPointsNeeded) == std::tie(b._sequence, b.playerOnTurn, b.roundBeginner,
                                                      b.currentPlayerHasCardTaken, b.firstPointsCollected,
                                                      b.minFirstPointsNeeded) &&
         std::equal(a.players.begin(), a.players.end(), b.players.begin(), b.players.end(), samePlayer) &&
         std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(), sameGroup) &&
         SameCards(a.cardStock, b.cardStock) && SameCards(a.discardedCards, b.discardedCards) &&
         SameCards(a.dispensedCards, b.dispensedCards);
}

// The problem of one step: the move is not allowed on the state before it, or it does not lead
// to the state after it. Generators and scoring events are the search's own and not compared.
std::optional<std::string> StepProblem(const GameState& before, const Move& move, const GameState& after) {
  if (const core::Refusal refusal = move.CanApply(before); refusal != core::Refusal::None)
    return "the rules refuse " + move.ToString() + ": " + Reason(refusal);
  // Tested before the replay, so that such a draw is reported by its cause and not as a differing
  // state.
  if (move.kind == Move::Kind::TakeStock && move.helpProbability != 0) return "a computer draw with card help";
  // Apply changes its argument, and `before` is an element of the chain, so the move is made on a
  // copy.
  GameState made = before;
  move.Apply(made);
  if (!SameGame(made, after)) return "the state after " + move.ToString() + " is not the one it makes";
  return std::nullopt;
}

}  // namespace

std::vector<std::string> CheckChain(const GameState& before, const GameState& given, const ComputerTurn& turn) {
  std::vector<std::string> problems;
  GameState untouched = before;
  // The search may change the generator and nothing else. With the generator taken over, any byte
  // that still differs is a forbidden change.
  untouched.rnd = given.rnd;
  if (SavedForm(untouched) != SavedForm(given)) problems.emplace_back("the search changed the given state");
  const std::vector<GameState>& chain = turn.states;
  // The shortest chain is the given state and the one after the draw. Returning here also keeps
  // front() below from being called on an empty vector.
  if (chain.size() < 2) {
    problems.emplace_back("a chain without a draw");
    return problems;
  }
  // Four states need three moves. The loop relies on this when it reads moves[k - 1].
  if (turn.moves.size() + 1 != chain.size()) {
    problems.push_back(std::to_string(chain.size()) + " states for " + std::to_string(turn.moves.size()) + " moves");
    return problems;
  }
  if (SavedForm(chain.front()) != SavedForm(given)) problems.emplace_back("the chain does not start with the given state");
  for (std::size_t k = 1; k < chain.size(); ++k) {
    const std::string step = "step " + std::to_string(k) + ": ";
    const Move& move = turn.moves[k - 1];
    if (const auto problem = StepProblem(chain[k - 1], move, chain[k])) {
      problems.push_back(step + *problem);
      // The next step starts from the chain's own state, not the replayed one, so one bad step
      // does not spoil those after it.
      continue;
    }
    // Catches both cases: a first move that is no draw, and a later move that is one.
    if ((k == 1) != move.IsDraw()) problems.push_back(step + "the draw must be the first move, and the only one");
    const bool last = k + 1 == chain.size();
    // Refused even at the end of the chain, where only the discard that clears the full groups
    // will do.
    if (move.kind == Move::Kind::Discard) problems.push_back(step + "a discard that leaves the full groups on the table");
    if (move.IsDiscard() && !last) problems.push_back(step + "a discard before the end of the chain");
    if (move.kind == Move::Kind::BonusJoker) problems.push_back(step + "a bonus joker in a computer turn");
    if (!last && chain[k].RoundWinnerPlayerIndex() >= 0) problems.push_back(step + "a round winner before the end");
    // The mover is read from `before`, as a later state may have another player on turn. Without a
    // winner the index is negative and matches no seat, so that end is reported too.
    if (last && !move.IsDiscard() && chain[k].RoundWinnerPlayerIndex() != before.playerOnTurn) {
      problems.push_back(step + "the chain ends neither with a discard nor with the player gone out");
    }
  }
  return problems;
}

}  // namespace rummy::sim
