#include "ai/HintedTurns.h"

#include <algorithm>

#include "ai/StrongPlayer.h"
#include "ai/TableView.h"
#include "ai/TurnHint.h"
#include "core/Random.h"

namespace rummy {

using core::Card;
using core::CardGroup;
using core::GameState;
using core::Move;

namespace {

// A turn holds the draw, a step for every hand card and every joker swap, and the discard;
// beyond this the hints go round in a circle.
constexpr int32_t kMaxSteps = 64;
// A round whose players only draw and discard for this long is dealt anew.
constexpr int32_t kMaxRoundTurns = 400;

bool LaysJokerWhereCardFits(const GameState& state, const Move& move) {
  if (move.kind != Move::Kind::LayAtFront && move.kind != Move::Kind::LayAtEnd) return false;
  const std::vector<Card>& hand = state.CurrentPlayer().cards;
  const auto card = std::find_if(hand.begin(), hand.end(), [&](const Card& c) { return c.id == move.cardId; });
  const CardGroup* group = state.GetGroupById(move.groupId);
  if (card == hand.end() || !card->IsJoker() || !group) return false;
  const auto end = move.kind == Move::Kind::LayAtFront ? CardGroup::AddType::Prepend : CardGroup::AddType::Append;
  return std::any_of(hand.begin(), hand.end(), [&](const Card& other) {
    const auto fit = other.IsJoker() ? CardGroup::AddType::None : group->CanAddCard(other);
    return fit == end || fit == CardGroup::AddType::Both;
  });
}

// The points of the strong opponent's own turn from a copy of `state`.
int32_t StrongTurnPoints(GameState& state) {
  GameState copy = state.Clone();
  const int32_t seat = copy.playerOnTurn;
  const int32_t before = copy.players[static_cast<std::size_t>(seat)].points;
  const ComputerTurn turn = StrongPlayer::ComputeMoves(copy);
  return turn.states.back().players[static_cast<std::size_t>(seat)].points - before;
}

}  // namespace

HintedTurn PlayTurnByHint(GameState& state) {
  HintedTurn turn;
  const auto seat = static_cast<std::size_t>(state.playerOnTurn);
  const int32_t before = state.players[seat].points;
  for (int32_t step = 0; step < kMaxSteps && !turn.ended; ++step) {
    if (state.RoundWinnerPlayerIndex() >= 0) {
      turn.ended = true;  // the last card went onto the table
      break;
    }
    const TurnHint hint = NextStepHint(TableView::Of(state));
    if (!hint.move) break;
    turn.refusal = hint.move->CanApply(state);
    if (turn.refusal != core::Refusal::None) break;
    if (LaysJokerWhereCardFits(state, *hint.move)) ++turn.wastedJokers;
    hint.move->Apply(state);
    turn.moves.push_back(*hint.move);
    turn.ended = hint.move->IsDiscard();
  }
  turn.points = state.players[seat].points - before;
  return turn;
}

HintedTurnsReport MeasureHintedTurns(uint64_t seed, int32_t turns) {
  HintedTurnsReport report;
  for (int32_t game = 0; report.turns < turns; ++game) {
    zolb::core::SeedSource::Fix(seed + static_cast<uint64_t>(game));
    GameState state = GameState::NewGameState(2 + game % 3);
    int32_t roundTurns = 0;
    while (!state.IsGameClosed() && report.turns < turns) {
      if (state.IsRoundOver() || roundTurns == kMaxRoundTurns) {
        if (!state.IsRoundOver()) state.InitNewGameRound();
        else state.FinalizeGameRound();
        roundTurns = 0;
        continue;
      }
      ++roundTurns;
      if (state.playerOnTurn != 0) {
        state = StrongPlayer::ComputeMoves(state).states.back();
        continue;
      }
      report.strongPoints += StrongTurnPoints(state);
      const HintedTurn turn = PlayTurnByHint(state);
      ++report.turns;
      report.hintPoints += turn.points;
      report.wastedJokers += turn.wastedJokers;
      if (turn.refusal != core::Refusal::None) ++report.refusedTurns;
      if (!turn.ended) ++report.unendedTurns;
      // A turn the hint left unfinished stops the game there: the report tells it.
      if (!turn.ended && !state.IsRoundOver()) return report;
    }
  }
  return report;
}

}  // namespace rummy
