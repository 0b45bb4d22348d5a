// The computer players' turns on the table: for each computer player on turn the chosen
// opponent (the classic search, or the strong opponent when the "Opponents" preference says so)
// computes the whole turn at once, as its moves and the state after each, and the table shows
// the states one refresh at a time, waiting for each refresh to finish. The driver goes on with
// the next computer player until the local player is on turn again or the round has a winner,
// and then tells the table that the turns have ended (it saves the game).
//
// A search can take longer than a frame, so it runs beside the frame loop, on a worker of the
// platform's pool, with its own copy of the state (the model is touched on the main thread
// only), and its chain comes back through the dispatcher. A world without the dispatcher (one
// not started as the application) searches inline.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ai/ComputerTurn.h"
#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "record/GameRecord.h"
#include "rules/GameState.h"
#include "rules/Move.h"
#include "table/session/TableRecord.h"

namespace rummy {

class ComputerTurnDriver {
 public:
  // What the driver asks of the table it plays on.
  class Table {
   public:
    virtual ~Table() = default;
    // The game on the table; none once the round has been closed.
    virtual const std::optional<core::GameState>& game() const = 0;
    virtual void ComputerTurnsBegin() = 0;
    // Where the shuffles of the next search come from, for a game a rank server dealt.
    virtual std::optional<DealPosition> NextShuffles() const = 0;
    // A computer player's turn as searched, for the game's record, with the orders of the
    // shuffles that the search made.
    virtual void ComputerTurnSearched(int32_t seat, record::Player player, const ComputerTurn& turn,
                                      std::vector<core::CardOrder> shuffles) = 0;
    // Puts `state`, reached by `move` (none for the turn's first state), on the table in one
    // refresh; the driver waits for it.
    virtual std::shared_ptr<engine::Sequence> ShowComputerStep(core::GameState state, std::optional<core::Move> move) = 0;
    // Every step of one computer player's turn has been shown; `before` is the state it began in.
    virtual void ComputerTurnShown(const core::GameState& before) = 0;
    // The local player is on turn again, or the round is over.
    virtual void ComputerTurnsEnded() = 0;
  };

  // `owner` runs the driver's routine: the driver ends with it.
  ComputerTurnDriver(engine::Behaviour& owner, Table& table) : _owner(owner), _table(table) {}

  // Starts the turns of the computer players on turn; one driver at a time.
  void Start();
  void Abort();
  // The round has been closed while the driver waited for a refresh: it stops at the end of
  // that wait.
  void RoundClosed() { _routine = {}; }
  bool running() const { return _routine.IsRunning(); }

 private:
  engine::Routine Turns();

  engine::Behaviour& _owner;
  Table& _table;
  engine::RoutineHandle _routine;
};

}  // namespace rummy
