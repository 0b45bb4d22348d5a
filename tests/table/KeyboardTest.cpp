// The keyboard plays through the table's own controls: every key sequence ends in the same
// state and the same undo history as the taps on the matching buttons.
#include <functional>

#include "menus/I18nText.h"
#include "platform/engine/Input.h"
#include "platform/engine/Preferences.h"
#include "table/HintController.h"
#include "table/KeyboardPlay.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

using engine::Key;

// The using declarations make these fixture helpers public, because the lambdas in KeyCase are not
// members and reach the test only through a KeyboardTest&.
class KeyboardTest : public TableTest {
 public:
  using TableTest::Select;
  using TableTest::Settle;
  using TableTest::TapElement;
  using TableTest::TapGroupButton;

  // Runs one frame per key, so successive presses arrive in separate frames. It does not wait for
  // animations; a caller that needs the table at rest uses PressAndSettle.
  void Press(Key key) {
    tw.world.input().KeyDown(key);
    Frames(1);
  }
  void Presses(Key key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
  // Right presses from no choice to the hand card with this notation.
  void ChooseByKeys(const std::string& notation) {
    // Walks the hand in the order the state holds it, which has to be the order in which Right
    // steps through the cards. With two equal cards the first one is chosen.
    const auto& hand = state().players[0].cards;
    for (std::size_t i = 0; i < hand.size(); ++i)
      if (Notation({hand[i]}) == notation) {
        // The first Right picks index 0, hence the one added: the card at index 2 takes three
        // presses. The count holds only while no card is chosen yet.
        Presses(Key::Right, static_cast<int>(i) + 1);
        // Twelve more frames, 0.2 s at the 1/60 s step, pass before the caller sends its next key
        // or reads a mark.
        Frames(12);
        return;
      }
    // Throwing fails the test here; returning would let the following keys act without the
    // intended card.
    throw std::runtime_error("no hand card " + notation);
  }
  void PressAndSettle(Key key) {
    Press(key);
    Settle();
  }
  // What the two ways of playing must agree on.
  std::string Outcome() {
    // One line of text, so that a failed comparison prints both results in full. The hand comes
    // first, and the Sort and Arrange cases depend on its order.
    std::string text = "hand " + HandNotation() + " | groups";
    for (const auto& group : state().groups) text += " (" + Notation(group.cards) + ")";
    // The undo count tells apart two ways that reach the same cards in a different number of
    // steps.
    text += " | discard " + Notation(state().discardedCards) + " | on turn " + std::to_string(state().playerOnTurn) +
            " | taken " + std::to_string(state().currentPlayerHasCardTaken) +
            " | undo entries " + std::to_string(table().historySize());
    return text;
  }
};

// One move described twice, by keys and by buttons. The hand is the one before any draw, and the
// groups already lie on the table when the case starts.
struct KeyCase {
  const char* name;
  const char* hand;
  std::vector<std::string> groups;
  bool drawFirst;  // both ways start after a draw from the stock
  std::function<void(KeyboardTest&)> keys;
  std::function<void(KeyboardTest&)> buttons;
};

class KeysMatchButtons : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // The state right after the way's last step: the model changes at once, and a discard
  // hands the turn to the computer, whose moves come later.
  std::string Play(const std::function<void(KeyboardTest&)>& way) {
    // Both ways start from the same hand order.
    GameController::SetSortType(0);
    // Both preferences are set before Open and again for each run, since the Sort case changes the
    // stored sort type and the second run would otherwise begin with it.
    engine::PlayerPrefs::SetInt(GameController::ARRANGE_KEY, 0);
    // The second run opens a fresh game from the same hand and groups. The comparison also relies
    // on the same card lying on top of the stock.
    Open(CraftedGame(2, GetParam().hand, GetParam().groups));
    // The draw is a tap in both runs, so only the move under test differs. It also leaves the one
    // undo entry that the undo cases take back.
    if (GetParam().drawFirst) {
      TapElement("Stock");
      Settle();
    }
    way(*this);
    return Outcome();
  }
};

// The buttons run first and give the expected outcome; the keys must reproduce it.
TEST_P(KeysMatchButtons, EndInTheSameStateAndUndoHistory) {
  const std::string byButtons = Play(GetParam().buttons);
  const std::string byKeys = Play(GetParam().keys);
  EXPECT_EQ(byKeys, byButtons);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Moves, KeysMatchButtons,
    ::testing::Values(
        KeyCase{"DrawFromTheStock", "R1 G5 B7", {}, false, [](KeyboardTest& t) { t.PressAndSettle(Key::Enter); },
                [](KeyboardTest& t) { t.TapElement("Stock"); }},
        KeyCase{"DrawFromTheDiscardPile", "R1 G5 B7", {}, false,
                [](KeyboardTest& t) {
                  // Before the draw the stock is the marked place, so one Right moves on to the
                  // discard pile.
                  t.Press(Key::Right);
                  t.PressAndSettle(Key::Space);
                },
                [](KeyboardTest& t) { t.TapElement("Discard pile"); }},
        KeyCase{"LayAtTheEndOfAGroup", "G8 B2 Y9", {"G5 G6 G7"}, true,
                [](KeyboardTest& t) {
                  t.ChooseByKeys("G8");
                  // G8 fits this run only at its end, and one Up from no place must reach that end
                  // ahead of the free place and the discard.
                  t.Press(Key::Up);
                  t.PressAndSettle(Key::Enter);
                },
                [](KeyboardTest& t) {
                  t.Select("G8");
                  t.TapGroupButton(0, "End");
                }},
        KeyCase{"LayAtTheFrontOfAGroup", "G4 B2 Y9", {"G5 G6 G7"}, true,
                [](KeyboardTest& t) {
                  t.ChooseByKeys("G4");
                  t.Press(Key::Up);
                  t.PressAndSettle(Key::Enter);
                },
                [](KeyboardTest& t) {
                  t.Select("G4");
                  t.TapGroupButton(0, "Front");
                }},
        KeyCase{"BeginANewGroup", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](KeyboardTest& t) {
                  // R1 does not fit the green run, so the first place Up reaches is the free view.
                  // That is view 1, as the run occupies view 0.
                  t.ChooseByKeys("R1");
                  t.Press(Key::Up);
                  t.PressAndSettle(Key::Enter);
                },
                [](KeyboardTest& t) {
                  t.Select("R1");
                  t.TapGroupButton(1, "Front");
                }},
        KeyCase{"SwapAJoker", "G6 B2 Y9", {"G5 J G7"}, true,
                [](KeyboardTest& t) {
                  // With the joker standing for G6, this card fits neither end of the group, only
                  // the joker's own place.
                  t.ChooseByKeys("G6");
                  t.Press(Key::Up);
                  t.PressAndSettle(Key::Enter);
                },
                [](KeyboardTest& t) {
                  t.Select("G6");
                  t.TapGroupButton(0, "Swap");
                }},
        KeyCase{"DiscardEndsTheTurn", "R1 B2 Y9", {"G5 G6 G7"}, true,
                [](KeyboardTest& t) {
                  t.ChooseByKeys("B2");
                  t.Press(Key::Down);  // from no place backwards: the last one, the discard
                  // A plain Press, because settling here would give the computer time to move
                  // before the outcome is read.
                  t.Press(Key::Enter);
                },
                [](KeyboardTest& t) {
                  t.Select("B2");
                  t.TapElement("discard");
                }},
        KeyCase{"UndoWithBackspace", "R1 B2 Y9", {}, true, [](KeyboardTest& t) { t.PressAndSettle(Key::Backspace); },
                [](KeyboardTest& t) { t.TapElement("undo"); }},
        KeyCase{"UndoWithTheUndoShortcut", "R1 B2 Y9", {}, true,
                [](KeyboardTest& t) { t.PressAndSettle(Key::Undo); }, [](KeyboardTest& t) { t.TapElement("undo"); }},
        KeyCase{"Sort", "Y9 R1 B2 R3", {}, true, [](KeyboardTest& t) { t.PressAndSettle(Key::S); },
                [](KeyboardTest& t) { t.TapElement("sort_cards"); }},
        KeyCase{"Arrange", "Y9 R1 B2 R3 R2", {}, true, [](KeyboardTest& t) { t.PressAndSettle(Key::A); },
                [](KeyboardTest& t) { t.TapElement("arrange"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, TheChosenCardAndPlaceAreMarked) {
  Open(CraftedGame(2, "G8 B2 Y9", {"G5 G6 G7"}));
  EXPECT_TRUE(Find("Keyboard place").activeInHierarchy());  // the stock, before the draw
  PressAndSettle(Key::Enter);
  ChooseByKeys("G8");
  EXPECT_TRUE(Find("Keyboard card").activeInHierarchy());
  EXPECT_TRUE(CardController::selectedCard && Notation({CardController::selectedCard->card}) == "G8");
  Press(Key::Up);
  Frames(12);
  // Compares positions, not names: the mark's rectangle must cover the point where a tap on the
  // group's End button would land.
  const engine::Rect mark = Find("Keyboard place").GetComponent<engine::RectTransform>()->worldRect();
  EXPECT_TRUE(mark.Contains(ScreenOf(GroupButton(0, "End"))));
}

TEST_F(KeyboardTest, KeysDoNothingDuringAComputerTurn) {
  GameState game = CraftedGame(2, "R1 B2 Y9");
  game.playerOnTurn = 1;
  Load(std::move(game));
  // The table is first shown at 0.1 s, about frame 6, and the computer starts 1.0 s later, about
  // frame 66. These 8 frames and the 4 presses end at frame 12, so a changed outcome could only
  // come from the keys.
  Frames(8);
  const std::string before = Outcome();
  for (Key key : {Key::Enter, Key::Right, Key::Up, Key::Backspace}) Press(key);
  EXPECT_EQ(Outcome(), before);
}

TEST_F(KeyboardTest, F1OrTheQuestionMarkOpenTheKeyList) {
  Open(CraftedGame(2, "R1 B2 Y9"));
  EXPECT_FALSE(Find("Key help").activeInHierarchy());
  Press(Key::Help);
  EXPECT_TRUE(Find("Key help").activeInHierarchy());
  // The same key closes the list again.
  Press(Key::Help);
  EXPECT_FALSE(Find("Key help").activeInHierarchy());
}

TEST_F(KeyboardTest, AHintShowsTheStepChangesNothingAndIsCounted) {
  Open(CraftedGame(2, "R5 R6 R7 B2 G9"));
  PressAndSettle(Key::Enter);  // the draw
  // Taken after the draw, so the later comparison covers the drawn card and its undo entry as
  // well.
  const std::string before = Outcome();
  PressAndSettle(Key::H);
  EXPECT_TRUE(Find("Hint bubble").activeInHierarchy());
  // R5 R6 R7 can be laid as a run, so the advice is a new group. Looking the text up by its key
  // keeps the test independent of the language.
  EXPECT_EQ(Find("Hint line").GetComponent<engine::Text>()->text, I18nText::GetI18nString("hint_new_group"));
  EXPECT_TRUE(Find("Hint place").activeInHierarchy());
  EXPECT_EQ(Outcome(), before);
  EXPECT_EQ(rummy::HintController::HintsUsed(), 1);
  // The next change of the table takes the hint away.
  PressAndSettle(Key::Backspace);
  // Backspace took back the draw, and that is the change which must hide the bubble.
  EXPECT_FALSE(Find("Hint bubble").activeInHierarchy());
}

}  // namespace
}  // namespace table_testing
