// The watcher of the table, fed as the table feeds it: each state of a computer turn moved
// into the table's state one after the other, the local player's moves made on the state in
// place. It must number every shown state as rummy-sim's trace does and count the turns since
// the last stock draw.
#include "app/autoplay/TurnWatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ai/AIPlayer.h"
#include "core/Random.h"
#include "tests/ai/TestTable.h"

namespace rummy::autoplay {
namespace {

using core::GameState;

class Watching : public ::testing::Test {
 protected:
  Watching()
      : watcher([this](const sim::TurnPlace& place, const GameState& state) {
          places.push_back(place);
          onTurn.push_back(state.playerOnTurn);
        }) {}

  void Frame(bool computerTurn) {
    watcher.Observe({&table, shown ? &*shown : nullptr, computerTurn, last ? &*last : nullptr}, 0);
  }
  // The local player's move as the table makes it: on the state in place.
  void Play(const core::Move& move) {
    move.Apply(*shown);
    last = move;
  }
  // A computer turn as the driver shows it: every state of the chain moved into the table,
  // each watched for a few frames.
  bool ComputerTurn() {
    rummy::ComputerTurn turn = AIPlayer::ComputeMoves(*shown);
    const bool stock = turn.moves.front().kind == core::Move::Kind::TakeStock;
    for (std::size_t k = 0; k < turn.states.size(); ++k) {
      shown = std::move(turn.states[k]);
      last = k > 0 ? std::optional(turn.moves[k - 1]) : std::nullopt;
      for (int frame = 0; frame < 3; ++frame) Frame(true);
    }
    Frame(false);
    return stock;
  }

  int table = 0;  // stands for the game table
  std::optional<GameState> shown;
  std::optional<core::Move> last;
  std::vector<sim::TurnPlace> places;
  std::vector<int32_t> onTurn;
  TurnWatcher watcher;
};

TEST_F(Watching, NumbersEveryStateOfTheComputerTurnsAndCountsTurnsWithoutAStockDraw) {
  zolb::core::SeedSource::Fix(5);
  shown = GameState::NewGameState(3);
  shown->playerOnTurn = 1;
  int32_t withoutStockDraw = 0;
  for (int turn = 0; turn < 30 && shown->RoundWinnerPlayerIndex() < 0; ++turn) {
    if (shown->playerOnTurn == 0) shown->playerOnTurn = 1;  // the local seat is skipped here
    const std::size_t before = places.size();
    withoutStockDraw = ComputerTurn() ? 0 : withoutStockDraw + 1;
    EXPECT_EQ(watcher.turnsWithoutStockDraw(), withoutStockDraw);
    EXPECT_EQ(watcher.StallToBreak(), withoutStockDraw >= 6);
    // One place per state, the steps counted from 0 in one turn.
    ASSERT_GT(places.size(), before + 1);
    for (std::size_t k = before; k < places.size(); ++k) {
      EXPECT_EQ(places[k].turn, turn);
      EXPECT_EQ(places[k].step, static_cast<int32_t>(k - before));
      EXPECT_EQ(places[k].round, 1);
      EXPECT_FALSE(places[k].breaksStall);
    }
    EXPECT_NE(onTurn[before], 0);
  }
  zolb::core::SeedSource::UseClock();
}

TEST_F(Watching, CountsTheLocalPlayersDrawsWhichTheTableMakesInPlace) {
  rummy::testing::TestTable crafted;
  crafted.state.playerOnTurn = 0;
  crafted.state.players[0].cards = crafted.Cards("R1 Y5 B9");
  crafted.DiscardPile("G3 G4 G5").Stock("R11 R12");
  shown = crafted.state;
  const auto localTurn = [&](bool fromStock) {
    Frame(false);
    Play(fromStock ? core::Move::TakeStock() : core::Move::TakeDiscard());
    Frame(false);
    Play(core::Move::Discard(shown->players[0].cards.front().id));
    Frame(false);
    shown->playerOnTurn = 0;  // round the table again
  };
  for (int turn = 1; turn <= 4; ++turn) {
    localTurn(false);
    EXPECT_EQ(watcher.turnsWithoutStockDraw(), turn);
    // Two players: two rounds of turns are four.
    EXPECT_EQ(watcher.StallToBreak(), turn == 4);
  }
  localTurn(true);
  EXPECT_EQ(watcher.turnsWithoutStockDraw(), 0);
  EXPECT_FALSE(watcher.StallToBreak());
  EXPECT_TRUE(places.empty()) << "only computer turns are traced";
}

TEST_F(Watching, ANewRoundStartsTheStallCountAgain) {
  rummy::testing::TestTable crafted;
  crafted.state.playerOnTurn = 0;
  crafted.state.players[0].cards = crafted.Cards("R1 Y5 B9");
  crafted.DiscardPile("G3 G4 G5");
  shown = crafted.state;
  Frame(false);
  Play(core::Move::TakeDiscard());
  Frame(false);
  Play(core::Move::Discard(shown->players[0].cards.front().id));
  Frame(false);
  EXPECT_EQ(watcher.turnsWithoutStockDraw(), 1);
  shown->players[0].roundPoints.push_back(40);
  Frame(false);
  EXPECT_EQ(watcher.turnsWithoutStockDraw(), 0);
}

}  // namespace
}  // namespace rummy::autoplay
