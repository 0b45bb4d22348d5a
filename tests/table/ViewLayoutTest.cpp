// The views of the table on their own: which buttons a selected card is offered on a group,
// where group, hand and pile cards lie, and which opponent panels are shown.
#include <gtest/gtest.h>

#include <cmath>

#include "helpers/view/RectInWorldCoordinates.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

engine::Rect WorldRectOf(engine::SceneObject& element) {
  return RectInWorldCoordinates(*element.GetComponent<engine::RectTransform>(), *engine::Camera::main());
}

struct ButtonCase {
  const char* group;
  const char* card;
  bool front, end, swap;
  int swapOver;  // the card of the group the swap button lies over
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.card << " on " << c.group; }

class GroupButtons : public TableTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GroupButtons, TheSelectedCardIsOfferedWhatItCanDoWithTheGroup) {
  const ButtonCase& c = GetParam();
  GameState game = CraftedGame(2, std::string(c.card) + " Y1", {c.group});
  game.currentPlayerHasCardTaken = true;
  Open(std::move(game));
  Select(c.card);
  EXPECT_EQ(Shown(GroupButton(0, "Front")), c.front);
  EXPECT_EQ(Shown(GroupButton(0, "End")), c.end);
  EXPECT_EQ(Shown(GroupButton(0, "Swap")), c.swap);
  const auto& cards = table().cardGroups[0]->cards;
  const engine::Camera& camera = *engine::Camera::main();
  if (c.swap) {
    // On the part of the joker that the next card leaves visible.
    const auto over = static_cast<std::size_t>(c.swapOver);
    const engine::Vector2 button = ScreenOf(GroupButton(0, "Swap"));
    const engine::Vector3 top = camera.WorldToScreenPoint(cards[over]->bounds().max());
    const engine::Vector3 visibleEnd = camera.WorldToScreenPoint(
        over + 1 < cards.size() ? cards[over + 1]->bounds().max() : cards[over]->bounds().min());
    EXPECT_NEAR(button.x, camera.WorldToScreenPoint(cards[over]->bounds().center).x, 0.5);
    EXPECT_GT(button.y, std::min(top.y, visibleEnd.y));
    EXPECT_LT(button.y, std::max(top.y, visibleEnd.y));
  }
  if (c.end) {
    // Under the last card, not over its value.
    const engine::Bounds last = cards.back()->bounds();
    const engine::Vector2 button = ScreenOf(GroupButton(0, "End"));
    const engine::Vector3 bottom = camera.WorldToScreenPoint(last.min());
    const engine::Vector3 centre = camera.WorldToScreenPoint(last.center);
    EXPECT_GT(std::abs(button.y - centre.y), std::abs(bottom.y - centre.y));
  }
  // Exactly one free view offers a new group, the first; never for a joker. Starting a group
  // does not look like laying a card at a group's end.
  const bool joker = std::string(c.card) == "J";
  EXPECT_EQ(Shown(GroupButton(1, "Front")), !joker);
  for (int view = 2; view < GameState::MAX_ALLOWED_GROUPS; ++view) EXPECT_FALSE(Shown(GroupButton(view, "Front")));
  const auto* newGroup = GroupButton(1, "Front").GetComponent<engine::Image>();
  const auto* end = GroupButton(0, "End").GetComponent<engine::Image>();
  if (!joker) {
    EXPECT_NE(newGroup->color, end->color);
  }
  if (c.front) {
    EXPECT_EQ(GroupButton(0, "Front").GetComponent<engine::Image>()->color, end->color);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupButtons,
    ::testing::Values(ButtonCase{"R4 R5 R6", "R3", true, false, false, 0},  // fits at the front
                      ButtonCase{"R4 R5 R6", "R7", false, true, false, 0},  // fits at the end
                      ButtonCase{"R4 R5 R6", "J", true, true, false, 0},    // a joker fits at both ends
                      ButtonCase{"R7 G7 B7", "Y7", false, true, false, 0},  // a set: only the end
                      ButtonCase{"B3 J B5", "B4", false, false, true, 1},   // swaps the joker
                      ButtonCase{"J J R7", "G7", false, true, true, 0},     // over the first joker it can take
                      ButtonCase{"R4 R5 R6", "Y9", false, false, false, 0}));

TEST_F(TableTest, GroupCardsStepDownByHalfACardOrLessSoThatTheyFitTheirPlace) {
  Open(CraftedGame(2, "Y1", {"R1 R2 R3", "B1 B2 B3 B4 B5 B6 B7 B8 B9 B10 B11 B12"}));
  for (int view : {0, 1}) {
    const auto& cards = table().cardGroups[static_cast<std::size_t>(view)]->cards;
    const engine::Rect area = WorldRectOf(Find("Card group " + std::to_string(view + 1)));
    const float h = cards.front()->bounds().size().y;
    const float n = static_cast<float>(cards.size());
    const float step = std::min((area.height - h) / (h * n), 0.5f);
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const engine::Vector3 p = cards[i]->object().position();
      EXPECT_NEAR(p.x, area.center().x, 1e-3);
      EXPECT_NEAR(p.y, area.yMax() - 0.5f * h - h * step * static_cast<float>(i), 1e-3);
      if (i > 0) {
        EXPECT_LT(p.z, cards[i - 1]->object().position().z);  // each nearer than the one above
      }
    }
    EXPECT_GE(cards.back()->bounds().min().y, area.y - 1e-3);
    if (view == 0) {
      EXPECT_FLOAT_EQ(step, 0.5f);
    } else {
      EXPECT_LT(step, 0.5f);
    }
  }
}

TEST_F(TableTest, TheHandSpreadsUpToOneCardWidthApartAndOverlapsWhenItMust) {
  for (const char* hand : {"R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12",
                           "R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 G1 G2 G3 G4 G5 G6 G7 G8"}) {
    SCOPED_TRACE(hand);
    GameState game = CraftedGame(2, hand);
    if (GameController::instance) {
      table().session().game() = std::move(game);
      table().UpdateState();
      Settle();
    } else {
      Open(std::move(game));
    }
    const engine::Rect area = WorldRectOf(Find("Hand"));
    const auto& cards = state().players[0].cards;
    const CardController& first = table().cards().ById(cards.front().id);
    const float width = first.bounds().size().x;
    const float step = table().cards().ById(cards[1].id).object().position().x - first.object().position().x;
    EXPECT_NEAR(first.bounds().min().x, area.x, 1e-3);
    if (cards.size() == 12) {
      EXPECT_NEAR(step, width, 1e-3);
    } else {
      EXPECT_LT(step, width);
    }
    const CardController& last = table().cards().ById(cards.back().id);
    EXPECT_LE(last.bounds().max().x, area.xMax() + 1e-3);
  }
}

TEST_F(TableTest, APileShowsItsTopTwoCardsAtRestAndTheOpponentPanelsFollowThePlayers) {
  GameState game = CraftedGame(3, "Y1 Y2");
  while (game.discardedCards.size() < 5) game.discardedCards.push_back(Cards("G5").front());
  Open(std::move(game));
  const auto& discards = state().discardedCards;
  for (std::size_t i = 0; i < discards.size(); ++i) {
    const CardController& view = table().cards().ById(discards[i].id);
    EXPECT_EQ(view.object().activeInHierarchy(), i + 2 >= discards.size()) << i;
    EXPECT_FLOAT_EQ(view.object().position().z, -static_cast<float>(i + 1));
  }
  const CardController& stockTop = table().cards().ById(state().cardStock.back().id);
  EXPECT_TRUE(stockTop.object().activeInHierarchy());
  EXPECT_FALSE(stockTop.showForeside);

  // Three players: two panels, each counting its player's cards; no computer card face up.
  EXPECT_TRUE(Find("Player 1").activeSelf());
  EXPECT_TRUE(Find("Player 2").activeSelf());
  EXPECT_FALSE(Find("Player 3").activeSelf());
  EXPECT_EQ(Find("Player 2").FindChild("Card count")->GetComponent<engine::Text>()->text,
            std::to_string(state().players[2].cards.size()));
  for (const Card& card : state().players[1].cards)
    EXPECT_FALSE(table().cards().ById(card.id).object().activeInHierarchy());
}

}  // namespace
}  // namespace table_testing

namespace table_testing {
namespace {

TEST_F(TableTest, ADestroyedGroupViewNoLongerListensToTheSelection) {
  Open(CraftedGame(2, "Y1"));
  const std::size_t selected = table().selection().selected.listenerCount();
  const std::size_t deselected = table().selection().deselected.listenerCount();
  Find("Card group 9").Destroy();
  EXPECT_EQ(table().selection().selected.listenerCount(), selected - 1);
  EXPECT_EQ(table().selection().deselected.listenerCount(), deselected - 1);
}

}  // namespace
}  // namespace table_testing
