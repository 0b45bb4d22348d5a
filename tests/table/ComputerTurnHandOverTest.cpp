// The computer players' search runs beside the frame loop on a worker thread, with its own
// copy of the game, and hands its chain back through the dispatcher: the table shows the same
// turns as a search on the main thread would, frames go on meanwhile, and a driver stopped
// during a search leaves the game as it was. Checked under the thread sanitizer too.
#include <chrono>
#include <thread>

#include "ai/AIPlayer.h"
#include "helpers/threading/Dispatcher.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

// A hand whatever its order: the table sorts the local player's.
std::string Sorted(std::vector<Card> cards) {
  GameState::GroupCardsByColor(cards);
  return Notation(cards);
}

class ComputerTurnHandOverTest : public TableTest {
 protected:
  ComputerTurnHandOverTest() { engine::World::RunStartHooks(); }

  // A seeded four-player game with player 1 on turn.
  static GameState ComputerOnTurn() {
    zolb::core::SeedSource::Fix(7);
    GameState state = GameState::NewGameState(4);
    state.playerOnTurn = 1;
    return state;
  }

  // Frames, with real time passing between them so that the worker gets on, until the driver
  // has ended; false when it has not after `limit` frames.
  bool FramesUntilTheDriverEnds(int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (!table().computerTurns().running()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return !table().computerTurns().running();
  }
};

TEST_F(ComputerTurnHandOverTest, ShowsTheTurnsThatTheSearchOnTheMainThreadFinds) {
  ASSERT_NE(Dispatcher::instance, nullptr);
  // The three computer turns, searched here one after the other on copies.
  GameState expected = ComputerOnTurn();
  while (expected.playerOnTurn != 0) expected = rummy::AIPlayer::ComputeMoves(expected).states.back();

  Open(ComputerOnTurn());
  ASSERT_TRUE(table().computerTurns().running());
  ASSERT_TRUE(FramesUntilTheDriverEnds());
  ASSERT_TRUE(table().session().game());
  const GameState& shown = state();
  EXPECT_EQ(shown.playerOnTurn, 0);
  ASSERT_EQ(shown.players.size(), expected.players.size());
  for (std::size_t p = 0; p < shown.players.size(); ++p) {
    EXPECT_EQ(Sorted(shown.players[p].cards), Sorted(expected.players[p].cards)) << "player " << p;
    EXPECT_EQ(shown.players[p].points, expected.players[p].points) << "player " << p;
  }
  EXPECT_EQ(Notation(shown.discardedCards), Notation(expected.discardedCards));
  EXPECT_EQ(shown.groups.size(), expected.groups.size());
  EXPECT_EQ(shown.cardStock.size(), expected.cardStock.size());
}

TEST_F(ComputerTurnHandOverTest, ADriverStoppedDuringTheSearchLeavesTheGameAsItWas) {
  Load(ComputerOnTurn());
  // The frame in which the scene starts the driver: its search is with a worker, and the
  // chain can come back in the next frame at the earliest.
  for (int i = 0; i < 200 && !(GameController::instance && table().computerTurns().running()); ++i) Frames(1);
  ASSERT_TRUE(table().computerTurns().running());
  const std::string hand = Notation(state().players[1].cards);
  const std::string pile = Notation(state().discardedCards);
  table().computerTurns().Abort();
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(table().computerTurns().running());
  EXPECT_EQ(state().playerOnTurn, 1);
  EXPECT_EQ(Notation(state().players[1].cards), hand);
  EXPECT_EQ(Notation(state().discardedCards), pile);
}

}  // namespace
}  // namespace table_testing
