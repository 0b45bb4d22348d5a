// The table keeps the record of its game beside the saved game: the local player's steps,
// undos and bonus jokers, the computer players' turns and the round end, so that the record
// replays to the game the table played.
#include <algorithm>

#include "menus/scenes/GameRecordStore.h"
#include "summary/GameSummaryController.h"
#include "record/GameReplay.h"
#include "record/ServerDeal.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

using rummy::GameRecordStore;

class TableRecordTest : public TableTest {
 protected:
  void WaitForTheLocalPlayer() {
    for (int i = 0; i < 20000 && table().session().game() && !table().LocalPlayerOnTurn(); ++i) Frames(1);
    Settle();
  }
  void DiscardTheHighestCard() {
    const auto hand = state().players[0].cards;
    const Card highest = *std::max_element(hand.begin(), hand.end(),
                                           [](const Card& a, const Card& b) { return a.Points() < b.Points(); });
    Select(rummy::core::testing::Notation({highest}));
    TapElement("discard");
  }
  // The stock's cards go under the discard pile: the next stock draw refills the stock.
  void EmptyTheStock() {
    auto& game = state();
    game.discardedCards.insert(game.discardedCards.begin(), game.cardStock.begin(), game.cardStock.end());
    game.cardStock.clear();
  }
};

TEST_F(TableRecordTest, TheStoredRecordReplaysWithItsUndosAndBonusJokers) {
  zolb::core::SeedSource::Fix(31);
  Open(GameRecordStore::DealNewGame(3));
  for (int turn = 0; turn < 6 && table().session().game(); ++turn) {
    ASSERT_TRUE(table().LocalPlayerOnTurn());
    TapElement("Stock");
    Settle();
    if (turn == 1) {  // the stock card seen and taken back, then the discard pile taken
      TapElement("undo");
      Settle();
      TapElement("Discard pile");
      Settle();
    }
    if (turn == 2) {  // a bonus joker, one taken back
      ASSERT_TRUE(table().GiveJokerToPlayer());
      ASSERT_TRUE(table().GiveJokerToPlayer());
      TapElement("undo");
      Settle();
    }
    DiscardTheHighestCard();
    WaitForTheLocalPlayer();
  }
  // This seed's first round ends in the computer players' turns after the third: the record
  // holds the round end and the next deal.
  ASSERT_FALSE(table().session().game());
  ASSERT_TRUE(ClosedGame());

  const auto stored = GameRecordStore::LoadFor(*ClosedGame());
  ASSERT_TRUE(stored);
  int undos = 0, bonusJokers = 0;
  for (const auto& turn : stored->turns)
    for (const auto& step : turn.steps) {
      undos += step.undo;
      bonusJokers += !step.undo && step.move.kind == rummy::core::Move::Kind::BonusJoker;
    }
  EXPECT_EQ(undos, 2);
  EXPECT_EQ(bonusJokers, 2);
  EXPECT_EQ(stored->roundEnds.size(), 1u);
  const rummy::record::ReplayResult replayed = rummy::record::ReplayRecord(*stored);
  EXPECT_TRUE(replayed.ok) << "round " << replayed.round << ", turn " << replayed.turn << ": " << replayed.reason;
  EXPECT_EQ(replayed.totals, std::vector<int32_t>({ClosedGame()->players[0].RoundPointsSum(),
                                                   ClosedGame()->players[1].RoundPointsSum(),
                                                   ClosedGame()->players[2].RoundPointsSum()}));
}

// A game dealt by a rank server's deal refills the stock with the deal's shuffles too, both
// the local player's draw and a computer player's search (on its own thread in the game), so
// that the record holds only the deal's orders.
TEST_F(TableRecordTest, RefillsOfAGameDealtByAServerAreTheDeals) {
  constexpr uint64_t deal = 0x5eed'0000'1234'abcdULL;
  Open(GameRecordStore::DealNewGame(3, deal));
  ASSERT_TRUE(table().LocalPlayerOnTurn());
  EmptyTheStock();
  TapElement("Stock");
  Settle();
  DiscardTheHighestCard();
  WaitForTheLocalPlayer();
  ASSERT_TRUE(table().session().game()) << "this deal's first round goes on";
  TapElement("Discard pile");
  Settle();
  EmptyTheStock();  // the computer players' searches try the stock draw
  DiscardTheHighestCard();
  WaitForTheLocalPlayer();

  const auto stored = GameRecordStore::LoadFor(table().session().game() ? state() : *ClosedGame());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->deal, deal);
  bool localRefill = false, computerRefill = false;
  for (const auto& turn : stored->turns) {
    (turn.player == rummy::record::Player::Person ? localRefill : computerRefill) |= !turn.shuffles.empty();
  }
  EXPECT_TRUE(localRefill);
  EXPECT_TRUE(computerRefill);
  EXPECT_EQ(rummy::record::CheckDealtBy(*stored, deal), "");
}

}  // namespace
}  // namespace table_testing
