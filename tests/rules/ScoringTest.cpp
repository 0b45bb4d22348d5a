/*
 * Plays or sets up the end of a round and checks who wins it, what each player scores and when the
 * whole game is closed. A hand-made state for three players serves the tests of round ends, and
 * its hands start empty. An empty hand marks a winner once the groups on the table are complete,
 * so a test must fill the hands of those who have not gone out. FinalizeGameRound then turns the
 * running points into round scores and deals again, which is why the state also needs enough cards
 * in its stock.
 */
#include <gtest/gtest.h>

#include "CardNotation.h"
#include "StateChecks.h"
#include "rules/GameState.h"

namespace rummy::core {
namespace {

using testing::Cards;
using testing::Group;
using AddType = CardGroup::AddType;
using Reason = EarnedPoints::Reason;

// The stock of 37 cards and the one discarded card make 38. A new deal for three players needs 3 *
// 12 + 1 = 37, so FinalizeGameRound can deal even when the hands add few cards.
GameState ThreePlayers() {
  GameState state;
  state.players.resize(3);
  state.cardStock = Cards("B1 B2 B3 B4 B5 B6 B7 B8 B9 B10 B11 B12 Y1 Y2 Y3 Y4 Y5 Y6 Y7 Y8 Y9 Y10 "
                          "Y11 Y12 G1 G2 G3 G4 G5 G6 G7 G8 G9 G10 G11 G12 R1");
  state.discardedCards = Cards("R12");
  return state;
}

TEST(Scoring, LaidOutPointsAreTheRoundScoreOfAPlayerWhoDidNotGoOut) {
  GameState state = ThreePlayers();
  state.players[0].cards = Cards("R3 R4 R5 J J R12");
  state.players[1].cards = Cards("G9");
  state.players[2].cards = Cards("B4 B5");
  // The hand shrinks with each move, so index 0 names R3, then R4, then R5. What remains is J J
  // R12, with R12 at index 2.
  state.MoveCardToNewGroup(state.players[0].cards[0].id);
  state.MoveCardToGroup(state.groups[0].id, state.players[0].cards[0].id, AddType::Append);
  state.MoveCardToGroup(state.groups[0].id, state.players[0].cards[0].id, AddType::Append);
  // The faces 3 + 4 + 5 give 12, and the other 20 points come with the fourth entry, beyond the
  // three cards.
  EXPECT_EQ(state.players[0].points, 32);
  EXPECT_EQ(state.earnedPoints.size(), 4u);

  // Player 0 discards R12 and keeps two jokers; player 1 goes out by discarding its last card.
  state.CompleteRound(state.players[0].cards[2]);
  // All three hands still hold cards here, so nobody has won.
  EXPECT_EQ(state.RoundWinnerPlayerIndex(), -1);
  state.CompleteRound(state.players[1].cards[0]);
  EXPECT_EQ(state.playerOnTurn, 2);  // the turn passes even when the round is over
  // The reference points into the list of the state, so it is used only before FinalizeGameRound
  // changes that state.
  const EarnedPoints& last = state.earnedPoints.back();
  EXPECT_EQ(last.reason, Reason::ROUND_END);
  EXPECT_EQ(last.points, 50);
  EXPECT_EQ(last.cardId, 0);
  EXPECT_EQ(last.playerId, 1);
  EXPECT_EQ(state.RoundWinnerPlayerIndex(), 1);

  state.FinalizeGameRound();
  // A player who did not go out keeps the laid-out points. The two jokers left in the hand are not
  // subtracted; they count for the winner.
  EXPECT_EQ(state.players[0].roundPoints, std::vector<int32_t>{32});
  EXPECT_EQ(state.players[2].roundPoints, std::vector<int32_t>{0});
  // The winner: 50 for going out plus the hands left: J J (40) and B4 B5 (9).
  EXPECT_EQ(state.players[1].roundPoints, std::vector<int32_t>{50 + 40 + 9});
}

// No discard is needed to go out. Y7 is the missing color of the sevens, so one move lays the
// card, fills the set and empties the hand, and the three awards must come in that order.
TEST(Scoring, GoingOutByLayingTheLastCard) {
  GameState state = ThreePlayers();
  state.groups.push_back(Group("R7 G7 B7", 4));
  state.players[0].cards = Cards("R1");
  state.players[1].cards = Cards("R2");
  state.players[2].cards = Cards("Y7");
  // The move is made for the player on turn, so the turn has to be with the one who holds Y7.
  state.playerOnTurn = 2;
  state.MoveCardToGroup(4, state.players[2].cards[0].id, AddType::Append);
  std::vector<Reason> reasons;
  for (const auto& e : state.earnedPoints) reasons.push_back(e.reason);
  EXPECT_EQ(reasons, (std::vector<Reason>{Reason::CARD_ADDED_TO_GROUP, Reason::GROUP_FINISHED, Reason::ROUND_END}));
  // Seven for the card, 50 for the full set and 50 for going out make 107.
  EXPECT_EQ(state.players[2].points, 7 + 50 + 50);
  // Comparing addresses shows that the winner is the player inside the state and not a copy.
  EXPECT_EQ(state.RoundWinner(), &state.players[2]);
}

TEST(Scoring, WinnerCollectsTheOtherHands) {
  GameState state = ThreePlayers();
  state.players[0].cards = Cards("R5 G7 J");
  state.players[1].points = 70;
  state.players[2].cards = Cards("B12");
  state.players[0].points = 11;
  state.FinalizeGameRound();
  // The other hands are worth 5 + 7 + 20 and 12, together 44, on top of the 70 points already
  // held. The 50 for going out are absent, because the hand was empty from the start and no move
  // earned them.
  EXPECT_EQ(state.players[1].roundPoints, std::vector<int32_t>{114});
  EXPECT_EQ(state.players[0].roundPoints, std::vector<int32_t>{11});
  EXPECT_EQ(state.players[2].roundPoints, std::vector<int32_t>{0});
}

// Player 1 has no cards from the start, but G3 G4 is one card short of a run. Until G5 arrives
// there is no winner and the round cannot be finalized.
TEST(Scoring, AnEmptyHandBesideAnIncompleteGroupIsNoRoundEnd) {
  GameState state = ThreePlayers();
  state.players[0].cards = Cards("R1");
  state.players[2].cards = Cards("R2");
  state.groups.push_back(Group("G3 G4", 4));
  EXPECT_EQ(state.RoundWinnerPlayerIndex(), -1);
  EXPECT_EQ(state.RoundWinner(), nullptr);
  EXPECT_THROW(state.FinalizeGameRound(), std::logic_error);
  state.groups[0].cards.push_back(testing::MakeCard("G5"));
  EXPECT_EQ(state.RoundWinnerPlayerIndex(), 1);
}

// Round over is the wider condition: it holds for a dead end and for a winner. The case with an
// empty hand separates them, since it is no dead end and the round is over all the same.
TEST(Scoring, TheDeadEndIsAnEmptyTableWithNoHandAboveOneCard) {
  struct Case {
    const char* name;
    std::vector<std::string> hands;
    const char* group;  // empty: no group on the table
    bool deadEnd;
  };
  const Case cases[] = {
      {"one card each", {"R5", "G7", "J"}, "", true},
      {"a hand already empty beside one-card hands is a winner", {"", "G7", "R1"}, "", false},
      {"a group on the table can still be extended", {"R5", "G7", "J"}, "B1 B2 B3", false},
      {"a hand of two cards", {"R5", "G7 G8", "J"}, "", false},
      {"a fresh deal", {"R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12", "G7", "J"}, "", false},
  };
  for (const Case& c : cases) {
    GameState state = ThreePlayers();
    for (std::size_t p = 0; p < c.hands.size(); ++p) state.players[p].cards = Cards(c.hands[p]);
    if (*c.group) state.groups.push_back(Group(c.group, 4));
    EXPECT_EQ(state.IsDeadEnd(), c.deadEnd) << c.name;
    EXPECT_EQ(state.IsRoundOver(), c.deadEnd || state.RoundWinnerPlayerIndex() >= 0) << c.name;
  }
}

TEST(Scoring, ADeadRoundScoresWhatEachLaidOutAndNobodyTheAward) {
  GameState state = ThreePlayers();
  state.players[0].cards = Cards("R5");
  state.players[1].cards = Cards("G7");
  state.players[2].cards = Cards("J");
  state.players[0].points = 40;
  state.players[2].points = 23;
  // A score from an earlier round must stay in front of the new one, which gives 5 and then 40.
  state.players[0].roundPoints = {5};
  ASSERT_TRUE(state.IsDeadEnd());
  state.FinalizeGameRound();
  // The cards left in the hands, worth 5 + 7 + 20, are credited to nobody.
  EXPECT_EQ(state.players[0].roundPoints, (std::vector<int32_t>{5, 40}));
  EXPECT_EQ(state.players[1].roundPoints, std::vector<int32_t>{0});
  EXPECT_EQ(state.players[2].roundPoints, std::vector<int32_t>{23});
  // The next round is dealt as after any round.
  for (const Player& player : state.players) EXPECT_EQ(player.cards.size(), 12u);
  EXPECT_FALSE(state.IsDeadEnd());
}

// Equal totals go to the lower index, as in 3, 2, 9, 9, where index 2 wins over index 3. The
// totals -5 and -2 give index 0.
TEST(Scoring, PlayerWithMostPoints) {
  struct Case {
    std::vector<int32_t> totals;
    int32_t winner;
  };
  const Case cases[] = {{{100, 100, 50}, 0}, {{10, 30, 30}, 1}, {{0, 0}, 0}, {{-5, -2}, 0}, {{3, 2, 9, 9}, 2}};
  for (const Case& c : cases) {
    GameState state;
    for (int32_t total : c.totals) {
      Player player;
      player.roundPoints = {total};
      state.players.push_back(player);
    }
    EXPECT_EQ(state.PlayerWithMostPoints(), c.winner);
  }
}

TEST(Scoring, CardScorePoints) {
  // A joker counts 20 and other cards their value, so 20 + 20 + 12 = 52. An empty hand counts 0.
  EXPECT_EQ(GameState::ComputeCardScorePoints(Cards("J J R12")), 52);
  EXPECT_EQ(GameState::ComputeCardScorePoints({}), 0);
}

TEST(Scoring, FiveRoundsCloseTheGameWithFreshHands) {
  zolb::core::SeedSource::Fix(77);
  GameState state = GameState::NewGameState(3);
  for (int round = 1; round <= GameState::MAX_GAME_ROUNDS; ++round) {
    EXPECT_FALSE(state.IsGameClosed());
    // The hand is copied before it is cleared, so its twelve cards can go back into the stock for
    // the next deal.
    const auto held = state.CurrentPlayer().cards;
    state.CurrentPlayer().cards.clear();
    state.cardStock.insert(state.cardStock.end(), held.begin(), held.end());
    state.FinalizeGameRound();
  }
  zolb::core::SeedSource::UseClock();
  // The game is closed only after the fifth round is finalized; the loop checks that it is open
  // before each of the five. The last call still deals full hands and resets the points.
  EXPECT_TRUE(state.IsGameClosed());
  for (const Player& player : state.players) {
    EXPECT_EQ(player.roundPoints.size(), 5u);
    EXPECT_EQ(player.cards.size(), 12u);
    EXPECT_EQ(player.points, 0);
  }
}

}  // namespace
}  // namespace rummy::core
