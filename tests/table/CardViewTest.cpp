/*
 * Exercises the card view together with the selection: raising and returning a card, moving it,
 * showing its value, colour and sides, and copying it from a template. The fixture builds one
 * inactive template that points at the fixture's selection, and the tests instantiate their cards
 * from it, so a tap on a card reaches that selection and its two events are logged. Time passes
 * only through explicit frame calls, so a check placed before such a call sees what happened at
 * once, and one placed after it sees the tween or the per-frame update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Tween.h"
#include "table/art/CardArt.h"
#include "table/views/CardController.h"
#include "table/views/CardSelection.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using rummy::CardController;
using rummy::core::Card;

// Steps of 0.05 s: a selection move (0.1 s) ends after exactly two frames.
struct CardViewTest : ::testing::Test {
  // Both listeners capture this and log two things per event: its text and the card that the
  // selection reports while the event is being raised. The template gets its selection here,
  // before any card is made, because MakeCard does not set one on the copies.
  CardViewTest() {
    selection.selected.AddListener([this](const Card& card) {
      events.push_back("selected " + std::to_string(card.id));
      selectedDuringEvent.push_back(selection.card());
    });
    selection.deselected.AddListener([this] {
      events.push_back("deselected");
      selectedDuringEvent.push_back(selection.card());
    });
    cardTemplate.selection = &selection;
    cardTemplate.object().SetActive(false);
    t.Frames(1);  // the world's first frame has no time step; the game is past it
  }

  // Each call adds a further view under the same parent. The returned reference is only borrowed:
  // the view belongs to the scene and must not be used after its object is destroyed.
  CardController& MakeCard(Card card, Vector3 position) {
    CardController& view = cardTemplate.Instantiate(cards);
    view.InitForCard(card);
    view.object().SetPosition(position);
    return view;
  }

  rummy::CardSelection selection;  // outlives the card views, which leave it when destroyed
  // Members are initialised in this order: the world first, then the parent object, then the
  // template built under that parent. Keep the order when adding members.
  testing_support::TestWorld t{0.05};
  SceneObject& cards = SceneObject::Create("cards");
  CardController& cardTemplate = CardController::BuildTemplate(cards);
  std::vector<std::string> events;
  // Runs parallel to events, entry for entry, so a test that clears one must clear the other.
  std::vector<CardController*> selectedDuringEvent;
};

// The first number is the id, which the event log prints ("selected 7"); the second is the value
// shown on the face.
const Card kRedFive{7, 5, Card::Color::Red};
const Card kBlueTwelve{8, 12, Card::Color::Blue};

TEST_F(CardViewTest, TappingACardRaisesItAndTappingItAgainReturnsItToItsPlace) {
  CardController& card = MakeCard(kRedFive, {1, 2, 5});
  card.object().localScale = {0.8f, 0.8f, 1};
  // For the card at y = 2 this is 0.216, so it comes to rest at about 2.216.
  const float rise = 0.2f * 1.35f * 0.8f;  // a fifth of its height at its scale

  card.TriggerSelect(true);
  EXPECT_EQ(selection.card(), &card);
  EXPECT_EQ(events, std::vector<std::string>{"selected 7"});
  t.Frames(1);
  EXPECT_LT(card.object().position().y, 2 + rise);  // still on its way
  t.Frames(1);
  EXPECT_NEAR(card.object().position().y, 2 + rise, 1e-5);
  EXPECT_EQ(card.object().position().x, 1);
  // Selecting takes 10 off z: 5 becomes -5 here, and 2 becomes -8 in the next test. Smaller z is
  // nearer to the viewer, and raised cards keep their order among themselves.
  EXPECT_EQ(card.object().position().z, -5);  // in front of every other card
  EXPECT_EQ(card.object().localScale, (Vector3{0.8f, 0.8f, 1}));

  card.TriggerSelect(true);
  EXPECT_EQ(selection.card(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"selected 7", "deselected"}));
  t.Frames(2);
  // Compared exactly, z included: repeated taps must not let a card drift from its place.
  EXPECT_EQ(card.object().position(), (Vector3{1, 2, 5}));
}

TEST_F(CardViewTest, SelectingASecondCardReturnsTheFirstBeforeTheSecondRises) {
  CardController& first = MakeCard(kRedFive, {0, 0, 3});
  CardController& second = MakeCard(kBlueTwelve, {1, 0, 2});
  first.TriggerSelect(true);
  t.Frames(2);
  // Drops the first card's own "selected 7", so that only the events of the switch are left to
  // compare.
  events.clear();
  selectedDuringEvent.clear();

  second.TriggerSelect(true);
  EXPECT_EQ(events, (std::vector<std::string>{"deselected", "selected 8"}));
  // The selection is already empty when "deselected" is raised, and already holds the new card
  // when "selected" is. A listener therefore can't learn from the selection which card was put
  // back.
  EXPECT_EQ(selectedDuringEvent, (std::vector<CardController*>{nullptr, &second}));
  EXPECT_EQ(selection.card(), &second);
  t.Frames(2);
  EXPECT_EQ(first.object().position(), (Vector3{0, 0, 3}));
  EXPECT_NEAR(second.object().position().y, 0.2f * 1.35f, 1e-5);
  EXPECT_EQ(second.object().position().z, -8);
}

TEST_F(CardViewTest, DeselectingWithoutMoveBackLeavesTheCardForTheNextLayout) {
  CardController& card = MakeCard(kRedFive, {0, 0, 3});
  card.TriggerSelect(true);
  t.Frames(2);
  const Vector3 raised = card.object().position();

  card.TriggerSelect(false);
  EXPECT_EQ(selection.card(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"selected 7", "deselected"}));
  // Three frames are 0.15 s, longer than a 0.1 s selection move, so a return that had been started
  // would show.
  t.Frames(3);
  EXPECT_EQ(card.object().position(), raised);
}

TEST_F(CardViewTest, ACardTappedWhileALayoutMovesItRisesFromAndReturnsToTheLayoutsPlace) {
  CardController& card = MakeCard(kRedFive, {0, 0, 3});
  // The layout move lasts 0.4 s, but the whole test runs only six frames, 0.3 s. The card can be
  // at x = 2 at the end only because the tap completed the layout move first and took its end as
  // the place to return to, not the point halfway.
  card.AnimateTransform({2, 0, 3}, {1, 1, 1}, 0.4f);
  t.Frames(2);
  card.TriggerSelect(true);
  t.Frames(2);
  card.TriggerSelect(true);
  t.Frames(2);
  EXPECT_EQ(card.object().position(), (Vector3{2, 0, 3}));
}

TEST_F(CardViewTest, ADestroyedSelectedCardIsNoLongerSelected) {
  CardController& card = MakeCard(kRedFive, {0, 0, 3});
  card.TriggerSelect(true);
  card.object().Destroy();
  // Checked without a frame in between: the selection must let go during the destruction itself,
  // or it would hold a dangling pointer.
  EXPECT_EQ(selection.card(), nullptr);
}

TEST_F(CardViewTest, ACardShowsItsValueAndColourAndAJokerShowsJAndItsEmblem) {
  struct Case {
    Card card;
    std::string label;
    // Index into the view's colors: 0 for a joker, then red 1, green 2, blue 3 and yellow 4.
    std::size_t tint;
    bool emblem;
  };
  // One view in turn, as when the card help rewrites the card that a view shows.
  const Case cases[] = {{{1, 0, Card::Color::Jocker}, "J", 0, true},
                        {{1, 1, Card::Color::Red}, "1", 1, false},
                        {{1, 12, Card::Color::Green}, "12", 2, false},
                        {{1, 0, Card::Color::Jocker}, "J", 0, true},
                        {{1, 7, Card::Color::Blue}, "7", 3, false},
                        {{1, 10, Card::Color::Yellow}, "10", 4, false}};
  CardController& view = cardTemplate.Instantiate(cards);
  ASSERT_EQ(view.valueLabels.size(), 3u);
  // The joker comes twice, the second time after coloured cards have hidden the emblem, which
  // shows that InitForCard switches it back on and leaves nothing over from the previous card.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card.ToString());
    view.InitForCard(c.card);
    EXPECT_EQ(view.CardValueLabel(), c.label);
    for (const engine::WorldText* label : view.valueLabels) EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(view.CardColor(), view.colors[c.tint]);
    EXPECT_EQ(view.foreside->GetComponent<engine::SpriteRenderer>()->color, view.colors[c.tint]);
    EXPECT_EQ(view.jokerEmblem->activeSelf(), c.emblem);
    EXPECT_EQ(view.object().name, c.card.ToString());
  }
}

TEST_F(CardViewTest, EachColourHasItsOwnSymbolOnTheFaceWhileTheSettingIsOn) {
  CardController& view = cardTemplate.Instantiate(cards);
  ASSERT_EQ(view.colourSymbols.size(), 2u);
  std::set<std::string> seen;
  for (Card::Color colour : {Card::Color::Red, Card::Color::Green, Card::Color::Blue, Card::Color::Yellow}) {
    view.InitForCard({1, 4, colour});
    // The symbols on one face must agree with each other; the set below then needs only the first
    // of them.
    for (const engine::WorldText* symbol : view.colourSymbols) EXPECT_EQ(symbol->text, view.colourSymbols[0]->text);
    EXPECT_FALSE(view.colourSymbols[0]->text.empty());
    seen.insert(view.colourSymbols[0]->text);
  }
  EXPECT_EQ(seen.size(), 4u);  // four colours, four symbols
  view.InitForCard({1, 0, Card::Color::Jocker});
  EXPECT_EQ(view.colourSymbols[0]->text, "");  // a joker has its emblem instead
  view.showColourSymbols = false;
  // The card is set again after the switch, since this test relies on InitForCard to apply the
  // setting.
  view.InitForCard({1, 4, Card::Color::Red});
  EXPECT_EQ(view.colourSymbols[0]->text, "");
}

// Contrast ratio of two colours by their relative luminance, as the web's accessibility rules
// measure it; 4.5 is their floor for normal text.
float Contrast(engine::Color a, engine::Color b) {
  auto luminance = [](engine::Color c) {
    // Undoes the sRGB transfer curve: linear near black, a power curve above. The luminance
    // weights hold only for linear values. Alpha plays no part.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  const float la = luminance(a), lb = luminance(b);
  // Lighter over darker, so the order of the arguments does not matter and the result is at least
  // 1. Black and white give 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(CardViewTest, TheDarkLabelsStayLegibleOnFiveDifferentTints) {
  const auto& colors = cardTemplate.colors;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    EXPECT_GE(Contrast(colors[i], cardTemplate.valueLabels[0]->color), 4.5f) << "tint " << i;
    // Starting at i + 1 compares each pair once and never a tint with itself: ten pairs for five
    // tints.
    for (std::size_t j = i + 1; j < colors.size(); ++j) EXPECT_NE(colors[i], colors[j]) << i << " and " << j;
  }
}

TEST_F(CardViewTest, ANewMoveFirstCompletesTheRunningOne) {
  CardController& card = MakeCard(kRedFive, {0, 0, 0});
  bool firstCompleted = false;
  auto first = card.AnimateTransform({4, 0, 0}, {1, 1, 1}, 1.0f);
  first->OnComplete([&] { firstCompleted = true; });
  t.Frames(4);
  ASSERT_LT(card.object().position().x, 4);

  auto second = card.AnimateTransform({0, 3, 1}, {2, 2, 1}, 1.0f);
  // No frame has run since the second call, so the first move's callback and its jump to x = 4
  // happen inside AnimateTransform. Code that starts a move must expect the earlier move's
  // callback to run before the call returns.
  EXPECT_TRUE(firstCompleted);
  EXPECT_TRUE(first->IsComplete());
  EXPECT_EQ(card.object().position(), (Vector3{4, 0, 0}));
  EXPECT_EQ(card._currentTween, second);

  // Only the second move runs, from the first one's end and with the default easing.
  t.Frames(1);
  // One 0.05 s frame of a 1 s move is progress 0.05, which OutQuad turns into 1 - 0.95² = 0.0975.
  // That puts x at 3.61, y at 0.2925 and the scale at 1.0975.
  const float p = engine::Evaluate(engine::Ease::OutQuad, 0.05f);
  EXPECT_NEAR(card.object().position().x, 4 - 4 * p, 1e-4);
  EXPECT_NEAR(card.object().position().y, 3 * p, 1e-4);
  EXPECT_NEAR(card.object().localScale.x, 1 + p, 1e-4);
  // With the frame above this makes 1.3 s, well past the end of the 1 s move, so rounding in the
  // summed time steps does not matter.
  t.Frames(25);
  EXPECT_EQ(card.object().position(), (Vector3{0, 3, 1}));
  EXPECT_EQ(card.object().localScale, (Vector3{2, 2, 1}));
}

TEST_F(CardViewTest, TheSidesFollowShowForesideInTheSameFrame) {
  CardController& card = MakeCard(kRedFive, {0, 0, 0});
  t.Frames(1);
  EXPECT_TRUE(card.foreside->activeSelf());
  EXPECT_FALSE(card.backside->activeSelf());

  // A plain field: setting it changes nothing yet, and the sides switch during the next frame.
  card.showForeside = false;
  t.Frames(1);
  EXPECT_FALSE(card.foreside->activeSelf());
  EXPECT_TRUE(card.backside->activeSelf());
  // The labels are children of the face, so hiding the face hides them without touching their own
  // flags.
  for (const engine::WorldText* label : card.valueLabels) EXPECT_FALSE(label->isActiveAndEnabled());
  // The layouts measure cards by their face, shown or not.
  EXPECT_NEAR(card.bounds().size().y, rummy::CardArt::cardSize.y, 1e-6);

  card.showForeside = true;
  t.Frames(1);
  EXPECT_TRUE(card.foreside->activeSelf());
  EXPECT_FALSE(card.backside->activeSelf());
}

TEST_F(CardViewTest, AnInstanceHasTheTemplatesLookInObjectsOfItsOwn) {
  SceneObject& hand = SceneObject::Create("hand");
  // An older sibling, so that the check on the last child proves the copy is appended.
  SceneObject::Create("first", &hand);
  CardController& card = cardTemplate.Instantiate(hand);

  EXPECT_EQ(hand.children().back().get(), &card.object());
  // The template is inactive, yet its copy must come out active.
  EXPECT_TRUE(card.object().activeSelf());
  EXPECT_TRUE(card.showForeside);
  EXPECT_EQ(card.colors, cardTemplate.colors);
  ASSERT_NE(card.foreside, nullptr);
  ASSERT_NE(card.backside, nullptr);
  ASSERT_NE(card.jokerEmblem, nullptr);
  // The copy's pointers must lead to its own children. If they still led to the template's,
  // changing one card would change the template, while the sprites compared below are meant to be
  // the same.
  EXPECT_NE(card.foreside, cardTemplate.foreside);
  EXPECT_EQ(card.foreside->parent(), &card.object());
  EXPECT_EQ(card.jokerEmblem->parent(), card.foreside);
  EXPECT_EQ(card.foreside->GetComponent<engine::SpriteRenderer>()->sprite,
            cardTemplate.foreside->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(card.backside->GetComponent<engine::SpriteRenderer>()->sprite,
            cardTemplate.backside->GetComponent<engine::SpriteRenderer>()->sprite);
  ASSERT_EQ(card.valueLabels.size(), cardTemplate.valueLabels.size());
  for (std::size_t i = 0; i < card.valueLabels.size(); ++i) {
    EXPECT_NE(card.valueLabels[i], cardTemplate.valueLabels[i]);
    EXPECT_EQ(card.valueLabels[i]->object().parent(), card.foreside);
    EXPECT_EQ(card.valueLabels[i]->fontSize, cardTemplate.valueLabels[i]->fontSize);
    EXPECT_EQ(card.valueLabels[i]->object().localPosition, cardTemplate.valueLabels[i]->object().localPosition);
    EXPECT_TRUE(card.valueLabels[i]->bold);
  }
  card.SetLabel("3");
  EXPECT_EQ(cardTemplate.valueLabels[0]->text, "");

  // A tap at the card finds it by the collider on its own object.
  card.object().SetPosition({2, 1, 4});
  // The point lies 0.4 right of and 0.6 above the card's position, so the collider has to cover
  // the card's area and not just its middle.
  const engine::Collider2D* tapped = engine::Physics2D::OverlapPoint({2.4f, 1.6f});
  ASSERT_NE(tapped, nullptr);
  EXPECT_EQ(tapped->object().GetComponent<CardController>(), &card);
}

TEST_F(CardViewTest, ACardsPartsLieWithinOneZUnitWithLabelsAndEmblemOverItsFace) {
  CardController& card = MakeCard({1, 0, Card::Color::Jocker}, {0, 0, 7});
  const float faceZ = card.foreside->position().z;
  float nearest = faceZ, farthest = faceZ;
  // The argument true takes in inactive objects too, so a hidden side counts towards the depth.
  for (const auto* sprite : card.object().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    nearest = std::min(nearest, sprite->object().position().z);
    farthest = std::max(farthest, sprite->object().position().z);
  }
  for (const engine::WorldText* label : card.valueLabels) {
    // From front to back: labels, emblem, face.
    EXPECT_LT(label->object().position().z, card.jokerEmblem->position().z);
    nearest = std::min(nearest, label->object().position().z);
  }
  EXPECT_LT(card.jokerEmblem->position().z, faceZ);
  // Cards whose z differs by a whole unit then never interleave: all of the nearer card's parts
  // lie in front of all of the farther one's.
  EXPECT_LT(farthest - nearest, 1);
}

}  // namespace
