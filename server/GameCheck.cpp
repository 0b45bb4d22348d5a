#include "server/GameCheck.h"

#include "record/GameRecordJson.h"
#include "record/GameReplay.h"
#include "record/ServerDeal.h"

namespace rummy::rank {

namespace {

using record::GameRecord;

// The most help the game's settings give the local player's stock draw (at difficulty 0).
constexpr float MOST_CARD_HELP = 0.15f;

bool DrawsFromStock(const record::Turn& turn) {
  return !turn.steps.empty() && !turn.steps.front().undo && turn.steps.front().move.kind == core::Move::Kind::TakeStock;
}

// Empty when every choice the replay leaves open is one the game or the simulator makes.
std::string CheckChoices(const GameRecord& game) {
  // A computer turn restricted to the stock draw breaks a circle of discard-pile draws: only
  // once the circle has gone round the table twice, as the simulator plays it.
  int32_t round = 0, turnsWithoutStockDraw = 0;
  for (const record::Turn& turn : game.turns) {
    if (turn.round != round) round = turn.round, turnsWithoutStockDraw = 0;
    const std::string where = "round " + std::to_string(turn.round) + ", turn " + std::to_string(turn.turn) + ": ";
    if (turn.stockOnly && turnsWithoutStockDraw < 2 * game.players)
      return where + "a turn restricted to the stock draw before the discard pile went round twice";
    for (const record::Step& step : turn.steps)
      if (!step.undo && step.move.kind == core::Move::Kind::TakeStock && step.move.helpProbability > MOST_CARD_HELP)
        return where + "a stock draw helped with the chance " + std::to_string(step.move.helpProbability) +
               ", the game helps at most " + std::to_string(MOST_CARD_HELP);
    turnsWithoutStockDraw = DrawsFromStock(turn) ? 0 : turnsWithoutStockDraw + 1;
  }
  return {};
}

}  // namespace

CheckedGame CheckGame(std::string_view text) {
  CheckedGame checked;
  const record::ReadResult read = record::ReadRecord(text);
  if (!read.record) {
    checked.reason = "the record cannot be read: " + read.error;
    return checked;
  }
  const GameRecord& game = *read.record;
  checked.deal = game.deal;
  if (!game.end) {
    checked.reason = "the game is not finished";
    return checked;
  }
  if (game.deal) {
    if (std::string refusal = record::CheckDealtBy(game, *game.deal); !refusal.empty()) {
      checked.reason = refusal;
      return checked;
    }
  }
  if (checked.reason = CheckChoices(game); !checked.reason.empty()) return checked;
  const record::ReplayResult replay = record::ReplayRecord(game);
  if (!replay.ok) {
    checked.reason = "round " + std::to_string(replay.round) + ", turn " + std::to_string(replay.turn) + ": " + replay.reason;
    return checked;
  }
  checked.ok = true;
  checked.points = replay.totals.empty() ? 0 : replay.totals.front();
  return checked;
}

}  // namespace rummy::rank
