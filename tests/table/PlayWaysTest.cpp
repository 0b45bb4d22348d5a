// The keyboard and the dragged cards play through the table's own controls: every key
// sequence and every drop ends in the same state and the same undo history as the taps on the
// matching buttons.
#include <functional>

#include "menus/I18nText.h"
#include "menus/scenes/HintsUsed.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Preferences.h"
#include "table/guidance/HintController.h"
#include "table/input/KeyboardPlay.h"
#include "table/views/ScreenMarks.h"
#include "table/views/TableNotice.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

using engine::Key;

// Plays crafted games through simulated keys, taps and drags, then compares the resulting state or
// checks card positions, marks and notices. The fixture turns card notations and place numbers
// into key counts and screen points, and Outcome flattens a game into one string, so two ways of
// playing can be compared by a single equality. One parameterised fixture plays a case twice,
// first by buttons and then by keys or a drop; another runs drops that the table refuses. The
// remaining tests cover touch screens, hand order, the key list and hints. Moves on the player's
// cards come after a draw, followed by Settle so that screen points are read from cards at rest.
class PlayWaysTest : public TableTest {
 public:
  using TableTest::Find;
  using TableTest::ScreenOf;
  using TableTest::Select;
  using TableTest::table;
  using TableTest::Settle;
  using TableTest::TapElement;
  using TableTest::TapGroupButton;
  using TableTest::DragPointer;

  // The frame after the key event gives the table a chance to handle it. Longer movements may
  // still be running on return; PressAndSettle is the variant that waits for them.
  void Press(Key key) {
    tw.world.input().KeyDown(key);
    Frames(1);
  }
  // Going through Press gives the repeated keys a frame apiece, so they arrive as separate steps
  // and not as one burst.
  void Presses(Key key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
  // Right presses from no choice to the hand card with this notation.
  void ChooseByKeys(const std::string& notation) {
    const auto& hand = state().players[0].cards;
    // If the hand holds the same card twice, the first one from the left of the list is chosen.
    for (std::size_t i = 0; i < hand.size(); ++i)
      if (Notation({hand[i]}) == notation) {
        // From no choice the first press lands on index 0, so a card at index i takes i + 1
        // presses: the third card, index 2, needs three.
        Presses(Key::Right, static_cast<int>(i) + 1);
        Frames(12);
        return;
      }
    // Throwing ends the test with the name of the card. Returning instead would let the following
    // keys act on whatever happens to be chosen.
    throw std::runtime_error("no hand card " + notation);
  }
  // The start point is where the card is at the time of the call, so the hand should be at rest.
  // Nothing here waits for the card's way back or its landing; tests that check the final position
  // call Settle afterwards.
  void Drag(const std::string& notation, engine::Vector2 to) { DragPointer(ScreenOf(HandCard(notation)), to); }
  // A point of a group place: `up` from its bottom (0) to its top (1).
  engine::Vector2 GroupPoint(int view, float up) {
    // Views count from 0 while the objects are named from 1, so view 0 is "Card group 1". With y
    // growing upwards, a place at y 100 with height 200 gives y 280 for `up` 0.9.
    const engine::Rect area = Find("Card group " + std::to_string(view + 1)).GetComponent<engine::RectTransform>()->worldRect();
    return {area.center().x, area.y + area.height * up};
  }
  engine::Vector2 HandCardPoint(const std::string& notation) { return ScreenOf(HandCard(notation)); }
  // The bare table right of the last group place, between the piles and the buttons under them.
  engine::Vector2 BesideEveryPlace() { return GroupPoint(8, 0.6f) + engine::Vector2{120, 0}; }
  // A point on the card at `index` of the group shown by view `view`.
  engine::Vector2 GroupCardPoint(int view, std::size_t index) { return ScreenOf(*table().cardGroups[view]->cards[index]); }
  void PressAndSettle(Key key) {
    Press(key);
    Settle();
  }
  // What the two ways of playing must agree on.
  std::string Outcome() {
    // Groups appear in the order of the game's own list, not by the place they occupy on the
    // table, so this text cannot tell two places apart. Tests that care about the place ask
    // GroupNotation as well.
    std::string text = "hand " + HandNotation() + " | groups";
    for (const auto& group : state().groups) text += " (" + Notation(group.cards) + ")";
    // The number of undo entries is part of the text, so a way that reaches the same cards with
    // one entry more or less still counts as different.
    text += " | discard " + Notation(state().discardedCards) + " | on turn " + std::to_string(state().playerOnTurn) +
            " | taken " + std::to_string(state().currentPlayerHasCardTaken) +
            " | undo entries " + std::to_string(table().session().historySize());
    return text;
  }
};

// One move played in two ways. `keys` is the way under test, which the second suite fills with a
// drag, and `buttons` is the one that sets the expected outcome.
struct KeyCase {
  // Becomes part of the GoogleTest name, so it has to be unique within its suite and made of
  // letters and digits, without spaces.
  const char* name;
  const char* hand;
  // One string for a group, its cards separated by spaces; an empty list starts with no groups on
  // the table.
  std::vector<std::string> groups;
  bool drawFirst;  // both ways start after a draw from the stock
  // The cases are built before a fixture exists, so both ways receive it as an argument. They are
  // not members of it, which is why PlayWaysTest republishes the helpers it inherits in its public
  // section.
  std::function<void(PlayWaysTest&)> keys;
  std::function<void(PlayWaysTest&)> buttons;
};

// Both ways of a case run inside one fixture object. That works because Play opens the crafted
// game anew, so the second way does not begin with the cards and history the first one left.
class KeysMatchButtons : public PlayWaysTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // The state right after the way's last step: the model changes at once, and a discard
  // hands the turn to the computer, whose moves come later.
  std::string Play(const std::function<void(PlayWaysTest&)>& way) {
    // Both ways start from the same hand order.
    GameController::SetSortType(0);
    // The sort type and this stored preference outlive a single Open. Without the reset, the Sort
    // and Arrange cases could begin their second way with a setting left by the first.
    engine::PlayerPrefs::SetInt(GameController::ARRANGE_KEY, 0);
    Open(CraftedGame(2, GetParam().hand, GetParam().groups));
    // Cases about drawing leave this off, because there the draw is itself the move under test.
    // Elsewhere the draw comes first and adds one undo entry to both outcomes.
    if (GetParam().drawFirst) {
      TapElement("Stock");
      Settle();
    }
    way(*this);
    return Outcome();
  }
};

// The buttons run first and give the expected value. As both sides are full descriptions, a
// failure shows directly whether hand, groups, discard pile, turn or undo count differ.
TEST_P(KeysMatchButtons, EndInTheSameStateAndUndoHistory) {
  const std::string byButtons = Play(GetParam().buttons);
  const std::string byKeys = Play(GetParam().keys);
  EXPECT_EQ(byKeys, byButtons);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, KeysMatchButtons,
    ::testing::Values(
        KeyCase{"DrawFromTheStock", "R1 G5 B7", {}, false, [](PlayWaysTest& t) { t.PressAndSettle(Key::Enter); },
                [](PlayWaysTest& t) { t.TapElement("Stock"); }},
        KeyCase{"DrawFromTheDiscardPile", "R1 G5 B7", {}, false,
                [](PlayWaysTest& t) {
                  // Before the draw the keyboard starts on the stock, so one step to the right
                  // reaches the discard pile.
                  t.Press(Key::Right);
                  t.PressAndSettle(Key::Space);
                },
                [](PlayWaysTest& t) { t.TapElement("Discard pile"); }},
        KeyCase{"LayAtTheEndOfAGroup", "G8 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) {
                  t.ChooseByKeys("G8");
                  // G8 fits the run G5 G6 G7 at its end and nowhere else in it, so one step down
                  // to the group is enough: the keys name no end, the card decides it.
                  t.Press(Key::Down);
                  t.PressAndSettle(Key::Enter);
                },
                [](PlayWaysTest& t) {
                  t.Select("G8");
                  t.TapGroupButton(0, "End");
                }},
        KeyCase{"LayAtTheFrontOfAGroup", "G4 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) {
                  t.ChooseByKeys("G4");
                  // The same keys as for G8, yet the card must land in front, because G4 fits
                  // before G5 and not after G7.
                  t.Press(Key::Down);
                  t.PressAndSettle(Key::Enter);
                },
                [](PlayWaysTest& t) {
                  t.Select("G4");
                  t.TapGroupButton(0, "Front");
                }},
        KeyCase{"BeginANewGroup", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) {
                  t.ChooseByKeys("R1");
                  // The green run does not take R1, so a single step down passes over it to the
                  // first free place.
                  t.Press(Key::Down);
                  t.PressAndSettle(Key::Enter);
                },
                [](PlayWaysTest& t) {
                  t.Select("R1");
                  // With one group laid, view 1 is the first free place, and its "Front" button is
                  // the one that begins a new group.
                  t.TapGroupButton(1, "Front");
                }},
        KeyCase{"SwapAJoker", "G6 B2 Y9", {"G5 J G7"}, true,
                [](PlayWaysTest& t) {
                  t.ChooseByKeys("G6");
                  // The joker between G5 and G7 stands for G6, so Enter on this group must
                  // exchange the two cards instead of adding one.
                  t.Press(Key::Down);
                  t.PressAndSettle(Key::Enter);
                },
                [](PlayWaysTest& t) {
                  t.Select("G6");
                  t.TapGroupButton(0, "Swap");
                }},
        KeyCase{"DiscardEndsTheTurn", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) {
                  t.ChooseByKeys("B2");
                  t.Presses(Key::Tab, 2);  // past the free place to the discard pile
                  // A bare Press, unlike in the cases above: settling here would give the computer
                  // time to move and blur the outcome of the discard.
                  t.Press(Key::Enter);
                },
                [](PlayWaysTest& t) {
                  t.Select("B2");
                  t.TapElement("discard");
                }},
        KeyCase{"UndoWithBackspace", "R1 B2 Y9", {}, true, [](PlayWaysTest& t) { t.PressAndSettle(Key::Backspace); },
                [](PlayWaysTest& t) { t.TapElement("undo"); }},
        KeyCase{"UndoWithTheUndoShortcut", "R1 B2 Y9", {}, true,
                [](PlayWaysTest& t) { t.PressAndSettle(Key::Undo); }, [](PlayWaysTest& t) { t.TapElement("undo"); }},
        KeyCase{"Sort", "Y9 R1 B2 R3", {}, true, [](PlayWaysTest& t) { t.PressAndSettle(Key::S); },
                [](PlayWaysTest& t) { t.TapElement("sort_cards"); }},
        KeyCase{"Arrange", "Y9 R1 B2 R3 R2", {}, true, [](PlayWaysTest& t) { t.PressAndSettle(Key::A); },
                [](PlayWaysTest& t) { t.TapElement("arrange"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the same test with drags in the place of keys. Heights given to GroupPoint count from the
// bottom, while the front of a group lies at the top, so 0.9 is near the front and 0.2 near the
// end.
INSTANTIATE_TEST_SUITE_P(
    Drops, KeysMatchButtons,
    ::testing::Values(
        KeyCase{"OnTheEndOfAGroup", "G8 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("G8", t.GroupPoint(0, 0.5f)); },
                [](PlayWaysTest& t) {
                  t.Select("G8");
                  t.TapGroupButton(0, "End");
                }},
        KeyCase{"OnTheFrontOfAGroup", "G4 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("G4", t.GroupPoint(0, 0.9f)); },
                [](PlayWaysTest& t) {
                  t.Select("G4");
                  t.TapGroupButton(0, "Front");
                }},
        // A joker takes both ends: the upper half of the place is the front, the lower the end.
        KeyCase{"AJokerOnTheUpperHalf", "J B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("J", t.GroupPoint(0, 0.8f)); },
                [](PlayWaysTest& t) {
                  t.Select("J");
                  t.TapGroupButton(0, "Front");
                }},
        KeyCase{"AJokerOnTheLowerHalf", "J B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("J", t.GroupPoint(0, 0.2f)); },
                [](PlayWaysTest& t) {
                  t.Select("J");
                  t.TapGroupButton(0, "End");
                }},
        KeyCase{"OnAFreePlace", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("R1", t.GroupPoint(1, 0.5f)); },
                [](PlayWaysTest& t) {
                  t.Select("R1");
                  t.TapGroupButton(1, "Front");
                }},
        // The cards fill only the top of their place: the end nearer the drop is judged by them.
        KeyCase{"AJokerOnTheFirstCard", "J B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("J", t.GroupCardPoint(0, 0)); },
                [](PlayWaysTest& t) {
                  t.Select("J");
                  t.TapGroupButton(0, "Front");
                }},
        KeyCase{"AJokerOnTheLastCard", "J B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("J", t.GroupCardPoint(0, 2)); },
                [](PlayWaysTest& t) {
                  // Index 2 is G7, the last card of the three, so the joker is expected behind it.
                  t.Select("J");
                  t.TapGroupButton(0, "End");
                }},
        // A card that fits only the far end goes there.
        KeyCase{"NearTheFrontOfAGroupItEnds", "G8 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("G8", t.GroupCardPoint(0, 0)); },
                [](PlayWaysTest& t) {
                  t.Select("G8");
                  t.TapGroupButton(0, "End");
                }},
        KeyCase{"OnAJokerItReplaces", "G6 B2 Y9", {"G5 J G7"}, true,
                [](PlayWaysTest& t) { t.Drag("G6", t.ScreenOf(*t.table().cardGroups[0]->cards[1])); },
                [](PlayWaysTest& t) {
                  // The drop aims at index 1, the joker in the middle, and so must match the swap
                  // button.
                  t.Select("G6");
                  t.TapGroupButton(0, "Swap");
                }},
        KeyCase{"TheDiscardPilesCardOnTheHand", "R1 B2 Y9", {"G5 G6 G7"}, false,
                [](PlayWaysTest& t) {
                  // Here the hand has not drawn yet: taking the pile's card is the turn's draw, so
                  // an earlier tap on the stock would make this drop a refused one.
                  t.DragPointer(t.ScreenOf(t.Find("Discard pile")), t.ScreenOf(t.Find("Hand")));
                  t.Settle();
                },
                [](PlayWaysTest& t) {
                  t.TapElement("Discard pile");
                  t.Settle();
                }},
        KeyCase{"OnTheDiscardPile", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) { t.Drag("B2", t.ScreenOf(t.Find("Discard pile"))); },
                [](PlayWaysTest& t) {
                  t.Select("B2");
                  t.TapElement("discard");
                }},
        // A place that does not take the card, and the table away from every place.
        KeyCase{"OnAGroupItDoesNotFit", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) {
                  // The button way for this case is empty, so the expected outcome is the state
                  // right after the draw, with its one undo entry and R1 still in the hand.
                  t.Drag("R1", t.GroupPoint(0, 0.5f));
                  t.Settle();
                },
                [](PlayWaysTest&) {}},
        KeyCase{"OnTheEmptyTable", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](PlayWaysTest& t) {
                  t.Drag("R1", t.BesideEveryPlace());
                  t.Settle();
                },
                [](PlayWaysTest&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayWaysTest, ACardDroppedElsewhereFliesBackToItsPlace) {
  Open(CraftedGame(2, "R1 B2 Y9", {"G5 G6 G7"}));
  TapElement("Stock");
  Settle();
  // Read after the draw has settled, because the new card can shift the others in the hand; a
  // position taken earlier might not be the one to return to.
  const engine::Vector3 before = HandCard("B2").object().position();
  Drag("B2", BesideEveryPlace());
  // Checked before Settle: the drop itself has to clear the choice, not the end of the flight
  // back.
  EXPECT_FALSE(table().selection().card());
  Settle();
  const engine::Vector3 after = HandCard("B2").object().position();
  // Compared with a small tolerance, since a position reached by an animation may differ from the
  // old one by a rounding error.
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST_F(PlayWaysTest, ACardDroppedOnAnyFreePlaceStartsAGroupThere) {
  // Starts at 1 because view 0 holds the green run, and ends with the last place a group may
  // occupy. The game is opened again for each place, so one round cannot fill a place for the
  // next.
  for (int view = 1; view < GameState::MAX_ALLOWED_GROUPS; ++view) {
    SCOPED_TRACE("place " + std::to_string(view + 1));
    Open(CraftedGame(2, "R1 R2 B2 Y9", {"G5 G6 G7"}));
    TapElement("Stock");
    Settle();
    Drag("R1", GroupPoint(view, 0.5f));
    Settle();
    // Stops the test when no group was added, as back() below would then be the green run and the
    // later messages would mislead.
    ASSERT_EQ(state().groups.size(), 2u);
    // The game appends the new group to its list whatever place it lies on. So the list is asked
    // for its last group, while GroupNotation is asked for the place itself.
    EXPECT_EQ(Notation(state().groups.back().cards), "R1");
    EXPECT_EQ(GroupNotation(view), "R1");
    EXPECT_EQ(table().session().historySize(), 2u);  // the draw and the new group
    // The group stays at its place as it grows, and the game's list of groups keeps its order.
    Drag("R2", GroupCardPoint(view, 0));
    Settle();
    // R2 was dropped on R1, the single card of the group, and fits behind it.
    EXPECT_EQ(GroupNotation(view), "R1 R2");
    EXPECT_EQ(Notation(state().groups.front().cards), "G5 G6 G7");
  }
}

TEST_F(PlayWaysTest, AGroupBegunAtAFarPlaceLeavesTheNearerFreePlacesToLaterGroups) {
  Open(CraftedGame(2, "R1 B4 B5 Y9", {"G5 G6 G7"}));
  TapElement("Stock");
  Settle();
  // View 5 is chosen although views 1 to 4 are free, which leaves a gap between the two groups.
  Drag("R1", GroupPoint(5, 0.5f));
  Settle();
  // The new-group button lies in the first free place, and the group begun there stays there.
  Select("B4");
  // This tap depends on the new-group button being in view 1; if places were simply filled after
  // the last group, it would be in view 6.
  TapGroupButton(1, "Front");
  EXPECT_EQ(GroupNotation(1), "B4");
  EXPECT_EQ(GroupNotation(5), "R1");
  // Undoing the far group frees its place.
  TapElement("undo");
  Settle();
  // The first undo took back B4, the newest move. It takes this second one to reach R1 and empty
  // view 5.
  TapElement("undo");
  Settle();
  EXPECT_EQ(GroupNotation(5), "");
  EXPECT_EQ(state().groups.size(), 1u);
}

struct RefusedDrop {
  const char* name;
  const char* hand;
  std::vector<std::string> groups;
  const char* card;
  // A function, because screen points exist only once the game is open and its cards are laid out.
  std::function<engine::Vector2(PlayWaysTest&)> where;
  // The name of the object to look up: the table's common notice, or the reason label of one
  // particular group.
  const char* notice;  // the notice that says why
  const char* reason;  // the key of its text
};

class RefusedDrops : public PlayWaysTest, public ::testing::WithParamInterface<RefusedDrop> {};

// A refused drop changes nothing, says why where a refused tap does, and the card flies back.
TEST_P(RefusedDrops, SayWhyAndFlyBack) {
  const RefusedDrop& drop = GetParam();
  Open(CraftedGame(2, drop.hand, drop.groups));
  TapElement("Stock");
  Settle();
  // Taken after the draw, so the comparison below also shows that the refused drop added no undo
  // entry.
  const std::string before = Outcome();
  const engine::Vector3 at = HandCard(drop.card).object().position();
  Drag(drop.card, drop.where(*this));
  // The notice is read a couple of frames after the drop and before the long Settle, since it need
  // not stay up for as long as the card flies.
  Frames(2);
  EXPECT_EQ(Outcome(), before);
  EXPECT_FALSE(table().selection().card());
  const auto& notice = *Find(drop.notice).GetComponent<rummy::TableNotice>();
  EXPECT_TRUE(notice.shown());
  const std::string text = Find(drop.notice).FindChild("Text")->GetComponent<engine::Text>()->text;
  EXPECT_EQ(text, I18nText::GetI18nString(drop.reason));
  // If a missing text came back as its own key, the equality above would still hold. This line
  // catches that case.
  EXPECT_NE(text, drop.reason) << "a text for every language";
  Settle();
  EXPECT_NEAR(HandCard(drop.card).object().position().x, at.x, 1e-3);
}

// Three different rules refuse here: a card that fits no end, a joker that may not begin a group,
// and a discard while B1 B2 is still too short. The last one speaks through the label of the short
// group.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedDrops,
    ::testing::Values(
        RefusedDrop{"ACardOnAGroupItDoesNotFit", "R1 B2 Y9", {"G5 G6 G7"}, "R1",
                    [](PlayWaysTest& t) { return t.GroupCardPoint(0, 2); }, "Table notice", "card_does_not_fit"},
        RefusedDrop{"AJokerOnAFreePlace", "J B2 Y9", {"G5 G6 G7"}, "J",
                    [](PlayWaysTest& t) { return t.GroupPoint(4, 0.5f); }, "Table notice", "joker_cannot_begin_group"},
        RefusedDrop{"TheDiscardBesideASmallGroup", "R5 Y9", {"B1 B2"}, "Y9",
                    [](PlayWaysTest& t) { return t.ScreenOf(t.Find("Discard pile")); }, "Card group 1 reason",
                    "complete_group_first"}),
    [](const auto& info) { return std::string(info.param.name); });

// The discard pile's top card taken a second time in the turn, or dropped away from the hand,
// goes back onto the pile, and the refused take says why.
TEST_F(PlayWaysTest, TheDiscardPilesCardFliesBackWhenItIsNotTaken) {
  Open(CraftedGame(2, "R1 B2 Y9", {"G5 G6 G7"}));
  const engine::Vector2 pile = ScreenOf(Find("Discard pile"));
  // The same card object is followed through both drags, so its resting position on the pile is
  // recorded once, before the first of them.
  CardController& top = table().cards().Show(state().discardedCards.back());
  const engine::Vector3 onPile = top.object().position();
  auto expectBackOnThePile = [&] {
    EXPECT_NEAR(top.object().position().x, onPile.x, 1e-3);
    EXPECT_NEAR(top.object().position().y, onPile.y, 1e-3);
  };
  DragPointer(pile, BesideEveryPlace());
  Settle();
  // The turn's draw was still open, so the card could have been taken; dropped away from the hand
  // it must count as no move at all.
  EXPECT_FALSE(state().currentPlayerHasCardTaken);
  EXPECT_EQ(table().session().historySize(), 0u);
  expectBackOnThePile();

  // Drawing from the stock uses up the one draw of the turn, so the same card dragged to the hand
  // is now refused.
  TapElement("Stock");
  Settle();
  const std::string before = Outcome();
  DragPointer(pile, ScreenOf(Find("Hand")));
  Frames(2);
  EXPECT_EQ(Outcome(), before);
  const auto& notice = *Find("Table notice").GetComponent<rummy::TableNotice>();
  EXPECT_TRUE(notice.shown());
  const std::string text = Find("Table notice").FindChild("Text")->GetComponent<engine::Text>()->text;
  EXPECT_EQ(text, I18nText::GetI18nString("card_already_taken"));
  EXPECT_NE(text, "card_already_taken") << "a text for every language";
  Settle();
  expectBackOnThePile();
}

TEST_F(PlayWaysTest, TheDiscardPilesCardRidesAboveTheFingerAndIsTakenWhereItIsSeen) {
  Open(CraftedGame(2, "R1 B2 Y9", {"G5 G6 G7"}));
  engine::Device::SetScreen({.touch = true, .pixelsPerPoint = 2});
  CardController& top = table().cards().Show(state().discardedCards.back());
  const float height = rummy::ScreenRectOf(top).height;
  const engine::Vector2 pile = ScreenOf(Find("Discard pile"));
  // The finger stops below the hand's row, the card over the hand.
  const engine::Vector2 hand = ScreenOf(Find("Hand"));
  // The card rides three quarters of its height above the finger. With a card 200 pixels high, a
  // finger 150 below the centre of the hand puts the card's centre right on it.
  const engine::Vector2 finger{hand.x, hand.y - 0.75f * height};
  tw.world.input().PointerDown(pile);
  tw.world.input().PointerMoved({pile.x, pile.y - 60});
  Frames(1);
  EXPECT_NEAR(ScreenOf(top).y, pile.y - 60 + 0.75f * height, 1);
  tw.world.input().PointerMoved(finger);
  tw.world.input().PointerUp(finger);
  Frames(1);
  // The screen description is global and would reach later tests. EXPECT does not leave the
  // function, so this line is reached even if the position check above fails.
  engine::Device::SetScreen({});
  Settle();
  EXPECT_TRUE(state().currentPlayerHasCardTaken);
  // Three cards from the crafted hand and the one taken from the pile.
  EXPECT_EQ(state().players[0].cards.size(), 4u);
}

TEST_F(PlayWaysTest, DuringTheDragTheCardFollowsThePointerAboveAllAndTheAcceptingPlacesLight) {
  Open(CraftedGame(2, "G8 B2 Y9", {"G5 G6 G7", "R1 R2 R3"}));
  TapElement("Stock");
  Settle();
  CardController& card = HandCard("G8");
  const engine::Vector2 from = ScreenOf(card);
  tw.world.input().PointerDown(from);
  tw.world.input().PointerMoved({from.x + 30, from.y + 200});
  Frames(1);
  // Without a touch screen the card's centre moves exactly as far as the pointer, with no lift
  // above it.
  EXPECT_NEAR(ScreenOf(card).x, from.x + 30, 1);
  EXPECT_NEAR(ScreenOf(card).y, from.y + 200, 1);
  for (const auto& [id, other] : table().cards().all()) {
    if (other != &card && other->object().activeInHierarchy()) {
      // A smaller z is nearer to the viewer. Hidden cards are left out, because their depth does
      // not matter.
      EXPECT_LT(card.object().position().z, other->object().position().z);
    }
  }
  // The green run, the first free place and the discard pile take G8; the red run does not.
  int lit = 0;
  // Marks may be present but switched off, so only active ones count as lit.
  for (const auto& mark : Find("Marks").children())
    if (mark->name == "Drop place" && mark->activeInHierarchy()) ++lit;
  EXPECT_EQ(lit, 3);
  tw.world.input().PointerUp({from.x + 30, from.y + 200});
  Frames(1);
  for (const auto& mark : Find("Marks").children()) {
    if (mark->name == "Drop place") {
      EXPECT_FALSE(mark->activeInHierarchy());
    }
  }
}

TEST_F(PlayWaysTest, OnATouchScreenTheDraggedCardRidesAboveTheFingerAndDropsWhereItIsSeen) {
  Open(CraftedGame(2, "G8 B2 Y9", {"G5 G6 G7", "R1 R2 R3"}));
  TapElement("Stock");
  Settle();
  engine::Device::SetScreen({.touch = true, .pixelsPerPoint = 2});
  CardController& card = HandCard("B2");
  const engine::Vector2 from = ScreenOf(card);
  const float height = rummy::ScreenRectOf(card).height;
  // The finger stops under the discard pile, the card over it.
  const engine::Vector2 pile = ScreenOf(Find("Discard pile"));
  // The finger itself is well below the middle of the pile. With a pile as high as a card, it is a
  // quarter of that height under the edge, so a drop judged by the finger would miss.
  const engine::Vector2 finger{pile.x, pile.y - 0.75f * height};
  tw.world.input().PointerDown(from);
  tw.world.input().PointerMoved({from.x, from.y + 60});
  Frames(1);
  EXPECT_NEAR(ScreenOf(card).x, from.x, 1);
  EXPECT_NEAR(ScreenOf(card).y, from.y + 60 + 0.75f * height, 1);
  tw.world.input().PointerMoved(finger);
  tw.world.input().PointerUp(finger);
  Frames(1);
  engine::Device::SetScreen({});
  Settle();
  // The hand is checked and not the pile, because during Settle the computer may already have
  // taken or covered the discarded card.
  EXPECT_EQ(HandNotation().find("B2"), std::string::npos) << HandNotation();  // discarded
}

TEST_F(PlayWaysTest, DraggingWithinTheHandReordersItUntilTheNextSort) {
  GameController::SetSortType(0);
  Open(CraftedGame(2, "R1 R2 B3 Y9"));
  TapElement("Stock");
  Settle();
  const std::string sorted = HandNotation();
  const std::string first = Notation({state().players[0].cards.front()});
  const std::string last = Notation({state().players[0].cards.back()});
  // Twenty pixels to the right of the last card's centre, so the dragged card counts as behind it
  // and not before it.
  Drag(first, HandCardPoint(last) + engine::Vector2{20, 0});
  Settle();
  EXPECT_EQ(Notation({state().players[0].cards.back()}), first);
  EXPECT_EQ(table().session().historySize(), 1u);  // a new order is no move: nothing to undo
  table().UpdateState();
  Settle();
  EXPECT_EQ(Notation({state().players[0].cards.back()}), first);  // kept by the refresh
  TapElement("sort_cards");
  Settle();
  EXPECT_NE(Notation({state().players[0].cards.back()}), first);
}

TEST_F(PlayWaysTest, ATapStillSelectsAndNoDragStartsBeforeTheDraw) {
  Open(CraftedGame(2, "R1 B2 Y9", {"G5 G6 G7"}));
  const std::string before = Outcome();
  // The turn still lacks its draw, so the hand cards must not come along. R1 would fit the free
  // place, which makes the missing draw the one reason for nothing to happen.
  Drag("R1", GroupPoint(1, 0.5f));
  EXPECT_EQ(Outcome(), before);
  EXPECT_FALSE(table().selection().card());
  TapElement("Stock");
  Settle();
  Select("R1");
  // The selection can be empty, so it is tested before the card behind it is read.
  EXPECT_TRUE(table().selection().card() && Notation({table().selection().card()->card}) == "R1");
}

TEST_F(PlayWaysTest, TheChosenCardAndPlaceAreMarked) {
  Open(CraftedGame(2, "G8 B2 Y9", {"G5 G6 G7"}));
  EXPECT_TRUE(Find("Keyboard place").activeInHierarchy());  // the stock, before the draw
  PressAndSettle(Key::Enter);
  ChooseByKeys("G8");
  EXPECT_TRUE(Find("Keyboard card").activeInHierarchy());
  EXPECT_TRUE(table().selection().card() && Notation({table().selection().card()->card}) == "G8");
  Press(Key::Down);
  Frames(12);
  const engine::Rect mark = Find("Keyboard place").GetComponent<engine::RectTransform>()->worldRect();
  // G8 fits behind G7, so the mark has to cover the "End" button; lying somewhere on the right
  // group would not be enough.
  EXPECT_TRUE(mark.Contains(ScreenOf(GroupButton(0, "End"))));
}

TEST_F(PlayWaysTest, KeysDoNothingDuringAComputerTurn) {
  GameState game = CraftedGame(2, "R1 B2 Y9");
  game.playerOnTurn = 1;
  // The turn is changed before loading, so the table starts with the computer's turn instead of
  // reaching it through a discard.
  Load(std::move(game));
  Frames(8);
  const std::string before = Outcome();
  // The frames before and during these presses have to end before the computer's first move, or
  // the outcome would change for a reason unrelated to the keys.
  for (Key key : {Key::Enter, Key::Right, Key::Up, Key::Backspace}) Press(key);
  EXPECT_EQ(Outcome(), before);
}

TEST_F(PlayWaysTest, F1OrTheQuestionMarkOpenTheKeyList) {
  Open(CraftedGame(2, "R1 B2 Y9"));
  EXPECT_FALSE(Find("Key help").activeInHierarchy());
  Press(Key::Help);
  EXPECT_TRUE(Find("Key help").activeInHierarchy());
  // The same key closes the list again.
  Press(Key::Help);
  EXPECT_FALSE(Find("Key help").activeInHierarchy());
}

TEST_F(PlayWaysTest, OnATouchScreenTheHelpTellsTheGesturesAndATapBesideItClosesIt) {
  engine::Device::SetScreen({.touch = true, .pixelsPerPoint = 2.625f});
  Open(CraftedGame(2, "R1 B2 Y9"));
  // The touch screen is needed just while the table is opened: the help must have chosen its texts
  // by then, as the checks below run with the default screen.
  engine::Device::SetScreen({});
  EXPECT_NO_THROW(Find("touch_title"));
  // The fixture's Find throws for a missing name, while the world's returns null; hence the
  // different check for the text that must be absent.
  EXPECT_EQ(tw.world.Find("keys_title"), nullptr);
  Press(Key::Help);
  ASSERT_TRUE(Find("Key help").activeInHierarchy());
  const std::string before = Outcome();
  tw.world.input().Tap({20, 20});  // far beside the panel, over the table
  Frames(1);
  EXPECT_FALSE(Find("Key help").activeInHierarchy());
  EXPECT_EQ(Outcome(), before);
}

TEST_F(PlayWaysTest, AHintShowsTheStepChangesNothingAndIsCounted) {
  Open(CraftedGame(2, "R5 R6 R7 B2 G9"));
  PressAndSettle(Key::Enter);  // the draw
  const std::string before = Outcome();
  PressAndSettle(Key::H);
  EXPECT_TRUE(Find("Hint bubble").activeInHierarchy());
  // R5 R6 R7 already form a whole group in the hand, so this advice holds whichever card was
  // drawn.
  EXPECT_EQ(Find("Hint line").GetComponent<engine::Text>()->text, I18nText::GetI18nString("hint_new_group"));
  EXPECT_TRUE(Find("Hint place").activeInHierarchy());
  EXPECT_EQ(Outcome(), before);
  EXPECT_EQ(rummy::HintsUsed(), 1);
  // The next change of the table takes the hint away.
  PressAndSettle(Key::Backspace);
  EXPECT_FALSE(Find("Hint bubble").activeInHierarchy());
}

TEST_F(PlayWaysTest, AHintOnAGroupTheHandCannotCompleteAdvisesUndoAndFramesIt) {
  // Nothing the hand holds, with any card drawn, completes the red one.
  Open(CraftedGame(2, "B2 Y9 G12", {"R1"}));
  PressAndSettle(Key::Enter);  // the draw
  PressAndSettle(Key::H);
  EXPECT_EQ(Find("Hint line").GetComponent<engine::Text>()->text, I18nText::GetI18nString("hint_undo"));
  ASSERT_TRUE(Find("Hint place").activeInHierarchy());
  const engine::Rect undo = Find("undo").GetComponent<engine::RectTransform>()->worldRect();
  const engine::Rect frame = Find("Hint place").GetComponent<engine::RectTransform>()->worldRect();
  // Strict on all four sides: the frame has to surround the button with some margin, not merely
  // share its edges.
  EXPECT_TRUE(frame.x < undo.x && undo.xMax() < frame.xMax() && frame.y < undo.y && undo.yMax() < frame.yMax());
}

}  // namespace
}  // namespace table_testing
