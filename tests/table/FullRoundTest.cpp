// Whole rounds played through taps, as a person plays: draw, lay every card that a button
// offers, discard the highest card, and watch the computer players; at every turn of the
// local player the table must show exactly the cards of the state, each where it belongs.
#include <gtest/gtest.h>

#include <cmath>

#include "helpers/view/RectInWorldCoordinates.h"
#include "platform/engine/Input.h"
#include "summary/GameSummaryController.h"
#include "table/input/KeyboardPlay.h"
#include "table/views/PlayerCardsController.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

class FullRound : public TableTest, public ::testing::WithParamInterface<int> {
 protected:
  // Someone has gone out: the state shows it until its refresh has closed the round.
  bool RoundOver() { return !table().session().game() || state().RoundWinnerPlayerIndex() >= 0; }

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
    for (const auto& [id, card] : table().cards().all()) shown += card->object().activeInHierarchy();
    EXPECT_EQ(shown, expected);
    const engine::Rect hand = RectInWorldCoordinates(*Find("Hand").GetComponent<engine::RectTransform>(),
                                                     *engine::Camera::main());
    float lastX = -1e9f;
    for (const Card& card : s.players[0].cards) {
      const CardController& view = table().cards().ById(card.id);
      EXPECT_TRUE(view.object().activeInHierarchy());
      EXPECT_TRUE(view.showForeside);
      const engine::Vector3 p = view.object().position();
      EXPECT_NEAR(p.y, hand.center().y, 1e-3);
      EXPECT_GT(p.x, lastX);
      lastX = p.x;
    }
    for (const auto& group : s.groups)
      for (const Card& card : group.cards) EXPECT_TRUE(table().cards().ById(card.id).showForeside);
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
    ASSERT_FALSE(table().computerTurns().running()) << "turn " << turn;
  }
  Settle();
  // The round is closed and handed to the summary; the table holds no game any more.
  EXPECT_FALSE(table().session().game());
  ASSERT_TRUE(ClosedGame());
  for (const auto& player : ClosedGame()->players) EXPECT_EQ(player.roundPoints.size(), 1u);
  for (const auto& line : tw.log.Lines()) EXPECT_NE(line.level, zolb::core::LogLevel::Exception) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FullRound, ::testing::Values(3, 11, 20));

// The same kind of round, the local player's turns played without a tap on a card or a
// button: once with the keyboard alone, once by dragging the cards (the draw is a tap on the
// stock: a pile is not dragged).
enum class Way { Keys, Drags };

class FullRoundWithout : public FullRound {
 protected:
  Way way() const { return GetParam() % 2 == 0 ? Way::Keys : Way::Drags; }
  void Press(engine::Key key) {
    tw.world.input().KeyDown(key);
    Frames(1);
  }
  rummy::KeyboardPlay& keys() { return *Find("Canvas").GetComponent<rummy::KeyboardPlay>(); }
  int HandIndex(int32_t id) {
    const auto& hand = state().players[0].cards;
    for (std::size_t i = 0; i < hand.size(); ++i)
      if (hand[i].id == id) return static_cast<int>(i);
    return -1;
  }
  // Right presses from the card chosen now (or none) to `card`.
  void ChooseByKeys(const Card& card) {
    const int count = static_cast<int>(state().players[0].cards.size());
    const int target = HandIndex(card.id);
    const int now = table().selection().card() ? HandIndex(table().selection().card()->card.id) : -1;
    const int presses = now < 0 ? target + 1 : (target - now + count) % count;
    for (int i = 0; i < presses; ++i) Press(engine::Key::Right);
    Frames(12);
  }
  // Marks, with Down, the first place of a group on the table offered for the chosen card and
  // presses it; the places come first, so the first mark that is no group's ends the search.
  bool LayByKeys() {
    for (int step = 0; step < 3 * rummy::core::GameState::MAX_ALLOWED_GROUPS + 1; ++step) {
      Press(engine::Key::Down);
      const engine::SceneObject* marked = keys().MarkedTarget();
      if (!marked) return false;
      const auto* view = marked->parent() ? marked->parent()->GetComponent<CardGroupController>() : nullptr;
      if (!view) return false;
      if (view->cardGroupId > 0) {
        Press(engine::Key::Enter);
        Settle();
        return true;
      }
    }
    return false;
  }
  void Drag(const Card& card, engine::Vector2 to) {
    DragPointer(ScreenOf(table().cards().ById(card.id)), to);
    Settle();
  }
  // Drops the card where the model says it fits: a group's end, its front, a joker's place.
  bool LayByDrag(const Card& card) {
    using AddType = rummy::core::CardGroup::AddType;
    for (const CardGroupController* view : table().cardGroups) {
      const rummy::core::CardGroup* group = view->Group();
      if (!group) continue;
      const engine::Rect area = view->object().GetComponent<engine::RectTransform>()->worldRect();
      const AddType fit = rummy::core::CardGroup(*group).CanAddCard(card);
      if (fit == AddType::Append || fit == AddType::Both) {
        Drag(card, {area.center().x, area.y + 0.2f * area.height});
        return true;
      }
      if (fit == AddType::Prepend) {
        Drag(card, {area.center().x, area.y + 0.9f * area.height});
        return true;
      }
      const int32_t joker = card.IsJoker() ? -1 : rummy::core::CardGroup(*group).CanReplaceJoker(card);
      if (joker >= 0) {
        Drag(card, ScreenOf(*view->cards[static_cast<std::size_t>(joker)]));
        return true;
      }
    }
    return false;
  }
};

TEST_P(FullRoundWithout, ARoundWithoutTapsOnCardsOrButtonsEndsWithAWinner) {
  GameState game = [&] {
    zolb::core::SeedSource::Fix(static_cast<uint64_t>(GetParam()));
    return GameState::NewGameState(2);
  }();
  Open(std::move(game));
  for (int turn = 0; turn < 150 && !RoundOver(); ++turn) {
    ASSERT_TRUE(table().LocalPlayerOnTurn());
    ExpectTableShowsTheState();
    if (way() == Way::Keys) {
      Press(engine::Key::Enter);  // the stock is marked before the draw
    } else {
      TapElement("Stock");
    }
    Settle();
    ASSERT_TRUE(state().currentPlayerHasCardTaken);
    for (bool laid = true; laid && !RoundOver() && state().players[0].cards.size() > 1;) {
      laid = false;
      const auto hand = state().players[0].cards;
      for (const Card& card : hand) {
        if (way() == Way::Keys) {
          ChooseByKeys(card);
          laid = LayByKeys();
        } else {
          laid = LayByDrag(card);
        }
        if (laid) break;
      }
    }
    if (RoundOver()) break;
    const auto hand = state().players[0].cards;
    const Card highest = *std::max_element(hand.begin(), hand.end(),
                                           [](const Card& a, const Card& b) { return a.Points() < b.Points(); });
    if (way() == Way::Keys) {
      ChooseByKeys(highest);
      // On through the places to the last one, the discard.
      for (int i = 0; i < 3 * rummy::core::GameState::MAX_ALLOWED_GROUPS + 1; ++i) {
        Press(engine::Key::Down);
        if (keys().MarkedTarget() && keys().MarkedTarget()->name == "discard") break;
      }
      Press(engine::Key::Enter);
    } else {
      Drag(highest, ScreenOf(Find("Discard pile")));
    }
    ASSERT_NE(state().playerOnTurn, 0) << "turn " << turn << ": the discard did not end the turn";
    for (int i = 0; i < 20000 && !table().LocalPlayerOnTurn() && !RoundOver(); ++i) Frames(1);
    if (RoundOver()) break;
    Settle();
  }
  Settle();
  EXPECT_FALSE(table().session().game());
  ASSERT_TRUE(ClosedGame());
  for (const auto& line : tw.log.Lines()) EXPECT_NE(line.level, zolb::core::LogLevel::Exception) << line.text;
}

// Even seeds play by keys, odd ones by drags.
INSTANTIATE_TEST_SUITE_P(KeysAndDrags, FullRoundWithout, ::testing::Values(4, 3));

}  // namespace
}  // namespace table_testing
