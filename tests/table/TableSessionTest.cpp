// The table's session on its own, without a scene: the undo history of the local player's
// turn with its bonus jokers, the end of the turn, a lost turn and the round's end.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/IOUtils.h"
#include "core/Random.h"
#include "menus/scenes/SavedGame.h"
#include "platform/engine/Preferences.h"
#include "rules/SavedForm.h"
#include "table/session/TableSession.h"
#include "tests/platform/TestWorld.h"
#include "tests/rules/CardNotation.h"

namespace {

using rummy::TableSession;
using rummy::core::GameState;
using rummy::core::Move;
using rummy::core::Refusal;
using rummy::core::testing::Cards;

std::vector<unsigned char> Bytes(const GameState& state) { return zolb::core::IOUtils::Serialize(state); }

class TableSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zolb::core::SeedSource::Fix(5);
    GameState game = GameState::NewGameState(2);
    game.players[0].cards = Cards("R1 R2 R3 B7");
    game.firstPointsCollected = true;
    session.Open(game);
  }
  void TearDown() override {
    engine::PlayerPrefs::Store().WaitForFlushes();  // a save's flush ends before its store goes
    zolb::core::SeedSource::UseClock();
  }
  int32_t HandCardId(std::size_t index) const { return session.game()->players[0].cards.at(index).id; }

  testing_support::TestWorld world;  // the preference store the game is saved in
  TableSession session;
};

// Each undo takes back one move, newest first, and names the bonus joker among them, so that
// the table can give it back; the game is then as it was before that move.
TEST_F(TableSessionTest, UndoTakesTheMovesBackNewestFirstAndNamesTheBonusJoker) {
  std::vector<std::vector<unsigned char>> before;
  for (const Move& move : {Move::TakeStock(), Move::BonusJoker(), Move::NewGroup(HandCardId(0))}) {
    ASSERT_EQ(session.Check(move), Refusal::None) << static_cast<int>(move.kind);
    before.push_back(Bytes(*session.game()));
    session.Play(move);
    EXPECT_EQ(session.lastMove(), move);
  }
  const TableSession::Undone expected[] = {TableSession::Undone::Move, TableSession::Undone::BonusJoker,
                                           TableSession::Undone::Move};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(session.Undo(), expected[i]) << "undo " << i;
    EXPECT_EQ(Bytes(*session.game()), before[2 - i]) << "undo " << i;
    EXPECT_FALSE(session.lastMove());
  }
  EXPECT_EQ(session.Undo(), TableSession::Undone::Nothing);
  EXPECT_EQ(session.historySize(), 0u);
}

// The discard ends the turn: the game is saved, the history emptied (nothing left to undo),
// and the computer player is on turn, where the local player can neither move nor undo.
TEST_F(TableSessionTest, TheDiscardEndsTheTurnSavesTheGameAndLeavesNothingToUndo) {
  session.Play(Move::TakeStock());
  session.Play(Move::BonusJoker());
  const rummy::core::Card discarded = session.game()->players[0].cards.back();
  ASSERT_EQ(session.Check(Move::Discard(discarded.id)), Refusal::None);
  session.EndTurn(discarded);
  EXPECT_EQ(session.historySize(), 0u);
  EXPECT_EQ(session.lastMove(), Move::Discard(discarded.id));
  EXPECT_TRUE(rummy::SavedGame::Load());
  EXPECT_FALSE(session.LocalPlayerOnTurn());
  EXPECT_EQ(session.Check(Move::TakeStock()), Refusal::NotLocalPlayersTurn);
  EXPECT_EQ(session.Undo(), TableSession::Undone::Nothing);
  EXPECT_EQ(session.AbandonTurn(), 0u);  // the turn's joker stays with the discarded turn
}

// A lost turn gives back each bonus joker given in it, and only once.
TEST_F(TableSessionTest, ALostTurnGivesBackItsBonusJokersOnce) {
  session.Play(Move::BonusJoker());
  session.Play(Move::TakeStock());
  session.Play(Move::BonusJoker());
  EXPECT_EQ(session.AbandonTurn(), 2u);
  EXPECT_EQ(session.historySize(), 0u);
  EXPECT_EQ(session.AbandonTurn(), 0u);
}

// The round's end closes the round in the game, which stays readable as the closed game once
// the table has let it go.
TEST_F(TableSessionTest, TheClosedRoundStaysReadableAfterTheTableLetsItGo) {
  session.game()->players[1].cards.clear();  // the computer player has gone out
  ASSERT_TRUE(session.game()->IsRoundOver());
  EXPECT_FALSE(session.closedGame());
  session.CloseRound();
  session.LeaveClosedRound();
  EXPECT_FALSE(session.game());
  ASSERT_TRUE(session.closedGame());
  EXPECT_EQ(session.closedGame()->players[0].roundPoints.size(), 1u);
}

}  // namespace
