// A record is played again with the rules and the computer players: a person's steps (undo
// and bonus jokers included) must be allowed where they stand, a computer player's moves must
// be what that player plays there.
#include "record/GameReplay.h"

#include <gtest/gtest.h>

#include "ai/AIPlayer.h"
#include "record/GameRecorder.h"

namespace rummy::record {
namespace {

using core::GameState;
using core::Move;

// A two-player game recorded as the table records it: seat 0's steps as given, then seat 1's
// turn by the classic player.
struct RecordedTurns {
  GameRecorder recorder{2, std::nullopt};
  GameState state;

  RecordedTurns() {
    core::ShuffleRecorder shuffles;
    state = GameState::NewGameState(2);
    recorder.Dealt(state, shuffles.orders);
  }

  void Person(const std::vector<Step>& steps) {
    std::vector<GameState> before;
    for (const Step& step : steps) {
      if (step.undo) {
        state = before.back();
        before.pop_back();
        recorder.PersonUndo();
        continue;
      }
      before.push_back(state);
      core::ShuffleRecorder shuffles;
      step.move.Apply(state);
      recorder.PersonStep(0, step.move, shuffles.orders);
    }
  }

  void Computer() {
    core::ShuffleRecorder shuffles;
    const ComputerTurn turn = AIPlayer::ComputeMoves(state);
    recorder.ComputerTurn(state.playerOnTurn, Player::Classic, false, turn.moves, shuffles.orders);
    state = turn.states.back();
  }

  int32_t HandCard(bool joker) const {
    for (const auto& card : state.players[0].cards)
      if (card.IsJoker() == joker) return card.id;
    return 0;
  }
};

TEST(GameReplay, APersonsStepsWithUndoAndBonusJokersReplay) {
  RecordedTurns game;
  game.Person({{false, Move::TakeStock(0.15f)}, {true, {}}, {false, Move::TakeDiscard()}, {false, Move::BonusJoker()},
               {true, {}}, {false, Move::BonusJoker()}});
  game.Person({{false, Move::Discard(game.HandCard(false))}});
  game.Computer();
  game.Person({{false, Move::TakeStock(0.15f)}});  // the game is being played: a turn may be open

  const GameRecord& record = game.recorder.record();
  ASSERT_EQ(record.turns.size(), 3u);
  EXPECT_EQ(record.turns[0].steps.size(), 7u) << "the discard ends the person's turn, not before";
  const ReplayResult result = ReplayRecord(record);
  EXPECT_TRUE(result.ok) << result.reason;
  EXPECT_FALSE(result.winner);
}

struct RefusedCase {
  const char* name;
  std::vector<Step> steps;  // seat 0's first turn, then a discard; card 0 stands for a hand card, -1 for the bonus joker
  const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedStep : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedStep, IsNamedWithItsRoundTurnAndReason) {
  RecordedTurns game;
  GameRecord record = game.recorder.record();
  Turn turn;
  for (Step step : GetParam().steps) {
    if (step.move.cardId == 0) step.move.cardId = game.HandCard(false);
    if (step.move.cardId == -1) step.move.cardId = GameState(game.state).NextId();
    turn.steps.push_back(step);
  }
  turn.steps.push_back({false, Move::Discard(game.HandCard(false))});
  record.turns.push_back(turn);
  const ReplayResult result = ReplayRecord(record);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.round, 1);
  EXPECT_EQ(result.turn, 0);
  EXPECT_TRUE(result.reason.ends_with(GetParam().reason)) << result.reason;
}

INSTANTIATE_TEST_SUITE_P(
    GameReplay, RefusedStep,
    ::testing::Values(
        RefusedCase{"DiscardBeforeTheDraw", {}, "is not allowed: take_card_first"},
        RefusedCase{"UndoOfNothing", {{true, {}}}, "an undo with no step of the turn to take back"},
        RefusedCase{"TwoDraws", {{false, Move::TakeStock()}, {false, Move::TakeDiscard()}},
                    "the move discard-pile is not allowed: card_already_taken"},
        RefusedCase{"JokerBeginsAGroup", {{false, Move::TakeStock()}, {false, Move::BonusJoker()}, {false, Move::NewGroup(-1)}},
                    "is not allowed: joker_cannot_begin_group"},
        RefusedCase{"APersonClearsTheTable", {{false, Move::TakeStock()}, {false, Move::DiscardAndClear(0)}},
                    "a person's discard that clears the table"},
        // After the discard seat 1 is on turn: a person's steps there would play it.
        RefusedCase{"AStepAfterTheDiscard", {{false, Move::TakeStock()}, {false, Move::Discard(0)}, {false, Move::TakeStock()}},
                    "a step after the turn's end"},
        RefusedCase{"AnUndoOfTheDiscard", {{false, Move::TakeStock()}, {false, Move::Discard(0)}, {true, {}}},
                    "a step after the turn's end"}),
    [](const auto& info) { return std::string(info.param.name); });

// The computer player's turn must be the one it plays: any other legal turn is refused.
TEST(GameReplay, AComputerTurnThatIsNotWhatThePlayerPlaysIsRefused) {
  RecordedTurns game;
  game.Person({{false, Move::TakeDiscard()}, {false, Move::Discard(game.HandCard(false))}});
  game.Computer();
  GameRecord record = game.recorder.record();
  ASSERT_TRUE(ReplayRecord(record).ok);
  Turn& computer = record.turns.back();
  computer.steps.back().move.cardId = game.state.players[1].cards.front().id;  // another card discarded
  const ReplayResult result = ReplayRecord(record);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.turn, 1);
  EXPECT_TRUE(result.reason.starts_with("the computer plays [")) << result.reason;
}

// A computer player's search that draws from an empty stock refills it on a copy, even when the
// player then takes the discard pile: the orders it shuffled are what a replay needs to find
// the same turn.
TEST(GameReplay, TheShufflesOfASearchOnAnEmptyStockPlayItAgain) {
  GameState empty = GameState::NewGameState(2);
  empty.discardedCards.insert(empty.discardedCards.begin(), empty.cardStock.begin(), empty.cardStock.end());
  empty.cardStock.clear();
  empty.playerOnTurn = 1;

  GameState first = empty;
  core::ShuffleRecorder recorder;
  const ComputerTurn played = AIPlayer::ComputeStockLineMoves(first);
  ASSERT_EQ(recorder.orders.size(), 1u) << "the refill";

  GameState again = empty;
  core::RecordedShuffles recorded(recorder.orders);
  const ComputerTurn replayed = AIPlayer::ComputeStockLineMoves(again);
  EXPECT_EQ(recorded.left(), 0u);
  EXPECT_EQ(replayed.moves, played.moves);
  std::vector<int32_t> stock, stockAgain;
  for (const auto& card : played.states.back().cardStock) stock.push_back(card.id);
  for (const auto& card : replayed.states.back().cardStock) stockAgain.push_back(card.id);
  EXPECT_EQ(stockAgain, stock);
}

}  // namespace
}  // namespace rummy::record
