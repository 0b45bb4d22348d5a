/*
 * Appends the events of a game to a record as they happen. The current round and the turn still
 * open are worked out from the record's last deal and last turn, not kept apart, so a recorder
 * made from a saved record can go on in the middle of a turn. A round's deal must be recorded
 * before its turns.
 */
#include "record/GameRecorder.h"

#include <iterator>

namespace rummy::record {

GameRecorder::GameRecorder(int32_t players, std::optional<uint64_t> seed) {
  _record.players = players;
  _record.seed = seed;
}

GameRecorder::GameRecorder(GameRecord record) : _record(std::move(record)) {}

void GameRecorder::Dealt(const core::GameState& state, std::vector<core::CardOrder> shuffles) {
  // One more than the rounds already scored: with two scores per player, this is the deal of round
  // 3.
  const int32_t round = static_cast<int32_t>(state.players.empty() ? 0 : state.players[0].roundPoints.size()) + 1;
  _record.deals.push_back({round, std::move(shuffles), state.rnd.GetState()});
}

// The reference holds only until the next turn is added, which may move the list.
Turn& GameRecorder::NewTurn(int32_t seat, Player player) {
  Turn& turn = _record.turns.emplace_back();
  turn.round = Round();
  turn.turn = static_cast<int32_t>(_record.turns.size()) - 1;
  turn.seat = seat;
  turn.player = player;
  return turn;
}

void GameRecorder::ComputerTurn(int32_t seat, Player player, bool stockOnly, const std::vector<core::Move>& moves,
                                std::vector<core::CardOrder> shuffles) {
  Turn& turn = NewTurn(seat, player);
  turn.stockOnly = stockOnly;
  for (const core::Move& move : moves) turn.steps.push_back({false, move});
  turn.shuffles = std::move(shuffles);
}

Turn* GameRecorder::OpenPersonTurn(int32_t seat) {
  if (_record.turns.empty()) return nullptr;
  Turn& last = _record.turns.back();
  // The round is compared too, since a round can end without a discard and its last turn must not
  // grow into the next round.
  if (last.player != Player::Person || last.seat != seat || last.round != Round()) return nullptr;
  if (!last.steps.empty() && !last.steps.back().undo && last.steps.back().move.IsDiscard()) return nullptr;
  return &last;
}

void GameRecorder::PersonStep(int32_t seat, const core::Move& move, std::vector<core::CardOrder> shuffles) {
  Turn* turn = OpenPersonTurn(seat);
  if (!turn) turn = &NewTurn(seat, Player::Person);
  turn->steps.push_back({false, move});
  // Appended in the order of the steps, since one turn can shuffle more than once.
  turn->shuffles.insert(turn->shuffles.end(), std::make_move_iterator(shuffles.begin()),
                        std::make_move_iterator(shuffles.end()));
}

void GameRecorder::PersonUndo() {
  // The undone step stays in the list and the undo follows it. Without an open turn nothing is
  // recorded.
  if (Turn* turn = _record.turns.empty() ? nullptr : OpenPersonTurn(_record.turns.back().seat)) turn->steps.push_back({true, {}});
}

void GameRecorder::RoundClosed(const core::GameState& state, std::vector<core::CardOrder> shuffles) {
  RoundEnd end;
  // Read before Dealt adds the next deal, which would move Round() on by one.
  end.round = Round();
  for (const auto& player : state.players) end.points.push_back(player.roundPoints.empty() ? 0 : player.roundPoints.back());
  _record.roundEnds.push_back(std::move(end));
  if (!state.IsGameClosed()) {
    Dealt(state, std::move(shuffles));
    return;
  }
  GameEnd gameEnd;
  for (const auto& player : state.players) gameEnd.totals.push_back(player.RoundPointsSum());
  gameEnd.winner = state.PlayerWithMostPoints();
  _record.end = std::move(gameEnd);
}

}  // namespace rummy::record
