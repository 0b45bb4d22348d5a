#include "app/sim/GameRunner.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "ai/AIPlayer.h"
#include "ai/StrongPlayer.h"
#include "app/sim/ChainCheck.h"
#include "app/sim/SearchLog.h"
#include "core/Log.h"
#include "core/Random.h"
#include "record/GameRecorder.h"
#include "record/ServerDeal.h"

namespace rummy::sim {

using core::GameState;

namespace {

// The processor time of the calling thread.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool DrewFromStock(const ComputerTurn& turn) {
  return !turn.moves.empty() && turn.moves.front().kind == core::Move::Kind::TakeStock;
}

// A new game, dealt with its shuffles on record, by a server's deal when there is one. (A
// state made first and dealt into later would draw a seed of its own and so change the games
// of a seed.)
GameState Deal(int32_t players, record::GameRecorder& recorder, const core::SeededShuffles* serverDeal,
               std::optional<uint64_t> deal) {
  core::ShuffleRecorder shuffles;
  GameState state = serverDeal ? record::DealServerGame(players, *deal, *serverDeal) : GameState::NewGameState(players);
  recorder.Dealt(state, std::move(shuffles.orders));
  return state;
}

// One game in play: the state, the report, the record and the counters of the stall rule.
class GameRun {
 public:
  GameRun(int32_t game, uint64_t seed, const SimOptions& options, const GameHooks& hooks, std::optional<uint64_t> deal)
      : _options(options),
        _hooks(hooks),
        _deal(deal),
        _dealShuffles(deal ? std::make_unique<core::SeededShuffles>(*deal) : nullptr),
        _recorder(options.players, seed),
        _state(Deal(options.players, _recorder, _dealShuffles.get(), deal)) {
    _report.game = game;
    _report.seed = seed;
    _report.players = options.players;
    _report.strongSeats = options.StrongSeatsOf(game);
    _place.game = game;
  }

  GameReport Play() {
    Fail(CheckState(_state));
    while (!_state.IsGameClosed()) {
      if (_roundTurns == _options.maxTurns) {
        _report.stalled = true;
        break;
      }
      try {
        PlayTurn();
      } catch (const std::exception& e) {
        // A rule operation refused the state: the game cannot go on.
        Fail({std::string("a rule operation failed: ") + e.what()});
        break;
      }
    }
    if (_hooks.onRecord) {
      record::GameRecord record = _recorder.record();
      record.game = _report.game;
      record.deal = _deal;
      _hooks.onRecord(record);
    }
    _report.rounds = static_cast<int32_t>(_state.players[0].roundPoints.size());
    for (const auto& player : _state.players) _report.totals.push_back(player.RoundPointsSum());
    if (_state.IsGameClosed()) _report.winner = _state.PlayerWithMostPoints();
    return _report;
  }

 private:
  void PlayTurn() {
    // Computer players alone can pass the discard pile around for ever; the player on turn
    // when the circle has gone round twice breaks it by drawing from the stock. Whoever is on
    // turn, so that no seat pays for it: a forced stock draw costs the seat that makes it and
    // feeds the next one (when seat 0 alone broke the circle, it won 15 % of four-player games).
    _place.breaksStall = _turnsWithoutStockDraw >= 2 * _options.players;
    _place.step = 0;
    const GameState before = _state;
    const bool strong = IsStrongSeat(_state.playerOnTurn);
    const double cpuStart = ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    SearchWork work;
    ComputerTurn turn;
    std::vector<core::CardOrder> searchShuffles;
    {
      core::ShuffleRecorder shuffles;  // a stock draw of the search may refill the stock
      turn = strong ? StrongTurn() : ClassicTurn(work);
      searchShuffles = std::move(shuffles.orders);
    }
    std::vector<GameState>& chain = turn.states;
    _recorder.ComputerTurn(_state.playerOnTurn, strong ? record::Player::Strong : record::Player::Classic,
                           _place.breaksStall, turn.moves, std::move(searchShuffles));
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    _report.turnCpuMs.push_back(ThreadCpuMs() - cpuStart);
    _report.turnMs.push_back(elapsed.count());
    _report.strongTurns.push_back(strong);
    _report.statesPerTurn.push_back(static_cast<int32_t>(chain.size()));
    if (!strong) _report.classicTurnCopies.push_back(work.copies);
    if (work.workBoundReached || work.clockGuardFired) ++_report.abortedTurns;
    if (work.clockGuardFired) ++_report.clockGuardTurns;

    for (const GameState& element : chain) {
      if (_hooks.onState) _hooks.onState(_place, element);
      Fail(CheckState(element));
      ++_place.step;
    }
    _place.step = 0;
    Fail(CheckChain(before, _state, turn));
    _turnsWithoutStockDraw = DrewFromStock(turn) ? 0 : _turnsWithoutStockDraw + 1;
    ++_report.turns;
    ++_roundTurns;
    ShowStates(chain);
    ++_place.turn;
  }

  bool IsStrongSeat(int32_t seat) const {
    const auto& seats = _report.strongSeats;
    return std::find(seats.begin(), seats.end(), seat) != seats.end();
  }

  ComputerTurn ClassicTurn(SearchWork& work) {
    const SearchLimits limits{.clock = _hooks.searchClock};
    return _place.breaksStall ? AIPlayer::ComputeStockLineMoves(_state, limits, &work)
                              : AIPlayer::ComputeMoves(_state, limits, &work);
  }

  ComputerTurn StrongTurn() {
    return _place.breaksStall ? StrongPlayer::ComputeStockLineMoves(_state) : StrongPlayer::ComputeMoves(_state);
  }

  // The table shows the states one by one, taking the events of each; the first state with a
  // round winner, or at the round's dead end, closes the round and deals the next.
  void ShowStates(std::vector<GameState>& chain) {
    for (std::size_t k = 1; k < chain.size(); ++k) {
      _state = std::move(chain[k]);
      _state.earnedPoints.clear();
      if (!_state.IsRoundOver()) continue;
      if (_state.IsDeadEnd()) ++_report.deadRounds;
      core::ShuffleRecorder deal;
      _state.FinalizeGameRound();
      _recorder.RoundClosed(_state, std::move(deal.orders));
      Fail(CheckState(_state));
      ++_place.round;
      _roundTurns = 0;
      _turnsWithoutStockDraw = 0;
      return;
    }
  }

  void Fail(const std::vector<std::string>& problems) {
    for (const auto& problem : problems) {
      ++_report.invariantFailures;
      if (_hooks.onFailure) _hooks.onFailure(_place, problem);
    }
  }

  const SimOptions& _options;
  const GameHooks& _hooks;
  SearchLog _searchLog;
  std::optional<uint64_t> _deal;
  // While the game is played (on this thread), every shuffle is the server's deal's.
  std::unique_ptr<core::SeededShuffles> _dealShuffles;
  record::GameRecorder _recorder;
  GameState _state;
  GameReport _report;
  TurnPlace _place;
  int32_t _roundTurns = 0;
  int32_t _turnsWithoutStockDraw = 0;
};

}  // namespace

GameReport PlayGame(int32_t game, uint64_t seed, const SimOptions& options, const GameHooks& hooks,
                    std::optional<uint64_t> deal) {
  zolb::core::SeedSource::Fix(seed);  // before the game is dealt
  return GameRun(game, seed, options, hooks, deal).Play();
}

}  // namespace rummy::sim
