#include "record/GameReplay.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "ai/AIPlayer.h"
#include "ai/StrongPlayer.h"
#include "rules/GameState.h"

namespace rummy::record {

using core::GameState;
using core::Move;

namespace {

// A step or a line of the record that does not replay.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Words(const std::vector<Move>& moves) {
  std::string text;
  for (const Move& move : moves) text += (text.empty() ? "" : ", ") + move.ToString();
  return "[" + text + "]";
}

// The classic search replays under its work bound alone: its clock guard, there for a device
// that cannot do the work in time, would cut a search short on a busy replaying machine and
// so refuse an honest record.
SearchLimits ReplayLimits() { return {.clockGuard = std::chrono::nanoseconds::max()}; }

ComputerTurn PlayComputer(const Turn& turn, GameState& state) {
  if (turn.player == Player::Strong)
    return turn.stockOnly ? StrongPlayer::ComputeStockLineMoves(state) : StrongPlayer::ComputeMoves(state);
  return turn.stockOnly ? AIPlayer::ComputeStockLineMoves(state, ReplayLimits())
                        : AIPlayer::ComputeMoves(state, ReplayLimits());
}

class Replay {
 public:
  explicit Replay(const GameRecord& record) : _record(record) {}

  ReplayResult Run() {
    try {
      Deal(0);
      for (const Turn& turn : _record.turns) PlayTurn(turn);
      if (_record.end) CheckEnd();
      _result.ok = true;
    } catch (const std::exception& e) {
      _result.reason = e.what();
    }
    _result.rounds = static_cast<int32_t>(_state.players.empty() ? 0 : _state.players[0].roundPoints.size());
    _result.totals.clear();
    for (const auto& player : _state.players) _result.totals.push_back(player.RoundPointsSum());
    if (_result.ok && _state.IsGameClosed()) _result.winner = _state.PlayerWithMostPoints();
    return _result;
  }

 private:
  const record::Deal& DealOf(std::size_t index) const {
    if (index >= _record.deals.size()) throw Refused("the record holds no deal of round " + std::to_string(index + 1));
    const record::Deal& deal = _record.deals[index];
    if (deal.round != static_cast<int32_t>(index) + 1)
      throw Refused("the deal of round " + std::to_string(index + 1) + " is numbered " + std::to_string(deal.round));
    return deal;
  }

  // The first round from its recorded shuffles; the generator as recorded.
  void Deal(std::size_t index) {
    const record::Deal& deal = DealOf(index);
    {
      core::RecordedShuffles shuffles(deal.shuffles);
      _state = GameState::NewGameState(_record.players);
      if (shuffles.left() != 0) throw Refused("the deal holds more shuffles than dealing makes");
    }
    _state.rnd.SetState(deal.rnd);
  }

  void PlayTurn(const Turn& turn) {
    _result.round = turn.round;
    _result.turn = turn.turn;
    if (_state.IsGameClosed()) throw Refused("a turn after the game's end");
    if (turn.round != Round()) throw Refused("the turn is of round " + std::to_string(turn.round) + ", the game is in round " + std::to_string(Round()));
    if (turn.seat != _state.playerOnTurn)
      throw Refused("seat " + std::to_string(turn.seat) + " plays, seat " + std::to_string(_state.playerOnTurn) + " is on turn");
    core::RecordedShuffles shuffles(turn.shuffles);
    if (turn.player == Player::Person) {
      PlayPerson(turn);
    } else {
      PlayComputerTurn(turn);
    }
    if (shuffles.left() != 0) throw Refused("the turn holds shuffles that it did not make");
  }

  void PlayComputerTurn(const Turn& turn) {
    ComputerTurn played = PlayComputer(turn, _state);
    std::vector<Move> recorded;
    for (const Step& step : turn.steps) {
      if (step.undo) throw Refused("a computer player's turn holds an undo");
      recorded.push_back(step.move);
    }
    if (played.moves != recorded)
      throw Refused("the computer plays " + Words(played.moves) + " here, the record says " + Words(recorded));
    // The table shows the states one by one; the first one that ends the round closes it.
    for (std::size_t k = 1; k < played.states.size(); ++k) {
      _state = std::move(played.states[k]);
      _state.earnedPoints.clear();
      if (_state.IsRoundOver()) {
        CloseRound();
        return;
      }
    }
  }

  // The table's person is the local player; the discard ends the turn, no step follows it.
  void PlayPerson(const Turn& turn) {
    if (turn.seat != 0) throw Refused("a person plays seat " + std::to_string(turn.seat) + ", only seat 0 is a person's");
    std::vector<GameState> before;  // the state before each step still standing, for undo
    bool ended = false;
    for (const Step& step : turn.steps) {
      if (ended) throw Refused("a step after the turn's end");
      if (step.undo) {
        if (before.empty()) throw Refused("an undo with no step of the turn to take back");
        _state = std::move(before.back());
        before.pop_back();
        continue;
      }
      if (step.move.kind == Move::Kind::DiscardAndClear) throw Refused("a person's discard that clears the table");
      if (const auto refusal = step.move.CanApply(_state); refusal != core::Refusal::None)
        throw Refused("the move " + step.move.ToString() + " is not allowed: " + std::string(core::RefusalKey(refusal)));
      before.push_back(_state);
      step.move.Apply(_state);
      _state.earnedPoints.clear();
      ended = step.move.IsDiscard() || _state.IsRoundOver();
      if (_state.IsRoundOver()) CloseRound();
    }
    // Only the game being played may stop in the middle of a turn.
    if (!ended && (&turn != &_record.turns.back() || _record.end)) throw Refused("the turn ends without a discard");
  }

  int32_t Round() const { return static_cast<int32_t>(_state.players[0].roundPoints.size()) + 1; }

  // The round end from the rules, compared with the record's; then the next deal.
  void CloseRound() {
    const int32_t round = Round();
    if (round >= GameState::MAX_GAME_ROUNDS) {
      // The last round end deals a hand that nobody plays: its shuffle is not recorded.
      core::FreeShuffles random;
      _state.FinalizeGameRound();
    } else {
      const record::Deal& next = DealOf(static_cast<std::size_t>(round));
      core::RecordedShuffles shuffles(next.shuffles);
      _state.FinalizeGameRound();
      if (shuffles.left() != 0) throw Refused("the deal holds more shuffles than dealing makes");
      if (_state.rnd.GetState() != next.rnd)
        throw Refused("the game's generator at the deal of round " + std::to_string(round + 1) + " is not the recorded one");
    }
    const auto end = std::find_if(_record.roundEnds.begin(), _record.roundEnds.end(),
                                  [round](const RoundEnd& e) { return e.round == round; });
    if (end == _record.roundEnds.end()) throw Refused("the record holds no end of round " + std::to_string(round));
    std::vector<int32_t> points;
    for (const auto& player : _state.players) points.push_back(player.roundPoints.back());
    if (points != end->points)
      throw Refused("round " + std::to_string(round) + " scores " + Numbers(points) + ", the record says " + Numbers(end->points));
  }

  void CheckEnd() {
    if (!_state.IsGameClosed()) throw Refused("the record ends the game after " + std::to_string(Round() - 1) + " rounds");
    std::vector<int32_t> totals;
    for (const auto& player : _state.players) totals.push_back(player.RoundPointsSum());
    if (totals != _record.end->totals) throw Refused("the game's totals are " + Numbers(totals) + ", the record says " + Numbers(_record.end->totals));
    if (_state.PlayerWithMostPoints() != _record.end->winner) throw Refused("the game's winner is seat " + std::to_string(_state.PlayerWithMostPoints()) + ", the record says " + std::to_string(_record.end->winner));
  }

  static std::string Numbers(const std::vector<int32_t>& numbers) {
    std::string text;
    for (const int32_t n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    return "[" + text + "]";
  }

  const GameRecord& _record;
  GameState _state;
  ReplayResult _result;
};

}  // namespace

ReplayResult ReplayRecord(const GameRecord& record) { return Replay(record).Run(); }

}  // namespace rummy::record
