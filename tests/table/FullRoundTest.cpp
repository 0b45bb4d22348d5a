// Whole rounds played through taps, as a person plays: draw, lay every card that a button
// offers, discard the highest card, and watch the computer players; at every turn of the
// local player the table must show exactly the cards of the state, each where it belongs.
#include <gtest/gtest.h>

#include <cmath>

#include "helpers/view/RectInWorldCoordinates.h"
#include "table/GameSummaryController.h"
#include "table/PlayerCardsController.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

class FullRound : public TableTest, public ::testing::WithParamInterface<int> {
 protected:
  // Someone has gone out: the state shows it until its refresh has closed the round.
  bool RoundOver() { return !table().gameState || state().RoundWinnerPlayerIndex() >= 0; }

  // Taps the first group button that the selected card is offered, if any.
  bool TapOfferedGroupButton() {
    for (int view = 0; view < rummy::core::GameState::MAX_ALLOWED_GROUPS; ++view)
      for (const char* button : {"End", "Front", "Swap"}) {
        // A free view's front button starts a new group: only the computer players do that here,
        // so that every group of the local player's turns is complete and the turn can end.
        if (table().cardGroups[static_cast<std::size_t>(view)]->cardGroupId <= 0) continue;
        if (Shown(GroupButton(view, button))) {
          TapGroupButton(view, button);
          return true;
        }
      }
    return false;
  }

  // The shown card views are exactly the cards the state shows, and the hand's lie in a row.
  void ExpectTableShowsTheState() {
    const GameState& s = state();
    std::size_t expected = s.players[0].cards.size() + std::min<std::size_t>(s.discardedCards.size(), 2) +
                           std::min<std::size_t>(s.cardStock.size(), 1) +
                           std::min<std::size_t>(s.dispensedCards.size(), 2);
    for (const auto& group : s.groups) expected += group.cards.size();
    std::size_t shown = 0;
    for (const auto& [id, card] : table().cardElements()) shown += card->object().activeInHierarchy();
    EXPECT_EQ(shown, expected);
    const engine::Rect hand = RectInWorldCoordinates(*Find("Hand").GetComponent<engine::RectTransform>(),
                                                     *engine::Camera::main());
    float lastX = -1e9f;
    for (const Card& card : s.players[0].cards) {
      const CardController& view = table().GetCardElementByCardId(card.id);
      EXPECT_TRUE(view.object().activeInHierarchy());
      EXPECT_TRUE(view.showForeside);
      const engine::Vector3 p = view.object().position();
      EXPECT_NEAR(p.y, hand.center().y, 1e-3);
      EXPECT_GT(p.x, lastX);
      lastX = p.x;
    }
    for (const auto& group : s.groups)
      for (const Card& card : group.cards) EXPECT_TRUE(table().GetCardElementByCardId(card.id).showForeside);
  }
};

TEST_P(FullRound, ARoundPlayedByTapsEndsWithAWinnerAndTheTableAlwaysShowsTheState) {
  GameState game = [&] {
    zolb::core::SeedSource::Fix(static_cast<uint64_t>(GetParam()));
    return GameState::NewGameState(GetParam() % 3 + 2);
  }();
  Open(std::move(game));
  for (int turn = 0; turn < 150 && !RoundOver(); ++turn) {
    ASSERT_TRUE(table().LocalPlayerOnTurn());
    ExpectTableShowsTheState();
    TapElement("Stock");
    Settle();
    ASSERT_TRUE(state().currentPlayerHasCardTaken);
    for (bool laid = true; laid && !RoundOver() && state().players[0].cards.size() > 1;) {
      laid = false;
      const auto hand = state().players[0].cards;
      for (const Card& card : hand) {
        Select(rummy::core::testing::Notation({card}));
        if (TapOfferedGroupButton()) {
          laid = true;
          break;
        }
        Select(rummy::core::testing::Notation({card}));  // deselect
      }
    }
    if (RoundOver()) break;
    // The highest card goes.
    const auto hand = state().players[0].cards;
    const Card highest = *std::max_element(hand.begin(), hand.end(),
                                           [](const Card& a, const Card& b) { return a.Points() < b.Points(); });
    Select(rummy::core::testing::Notation({highest}));
    ASSERT_TRUE(Shown(Find("discard")));
    TapElement("discard");
    for (int i = 0; i < 20000 && !table().LocalPlayerOnTurn() && !RoundOver(); ++i) Frames(1);
    if (RoundOver()) break;
    Settle();
    ASSERT_FALSE(table().aiRoundRunning()) << "turn " << turn;
  }
  Settle();
  // The round is closed and handed to the summary; the table holds no game any more.
  EXPECT_FALSE(table().gameState);
  ASSERT_TRUE(rummy::GameSummaryController::stateToShow);
  for (const auto& player : rummy::GameSummaryController::stateToShow->players) EXPECT_EQ(player.roundPoints.size(), 1u);
  for (const auto& line : tw.log.Lines()) EXPECT_NE(line.level, zolb::core::LogLevel::Exception) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FullRound, ::testing::Values(3, 11, 20));

}  // namespace
}  // namespace table_testing
