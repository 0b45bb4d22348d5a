// The table by keys: Down goes through the places column by column and then through every
// control of the table in reading order, Up the other way, and Enter on a control (or its own
// key) does what a tap on it does; the dialogs it opens take the keys and give them back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "menus/ScreenOrder.h"
#include "platform/engine/Input.h"
#include "table/input/KeyboardPlay.h"
#include "tests/table/TableFixture.h"

namespace table_testing {
namespace {

using engine::Key;

class KeysReachTest : public TableTest {
 public:
  using TableTest::Find;
  using TableTest::HandNotation;
  using TableTest::state;

  void Press(Key key) {
    tw.world.input().KeyDown(key);
    Frames(1);
  }
  rummy::KeyboardPlay& keys() { return *Find("Canvas").GetComponent<rummy::KeyboardPlay>(); }
  std::string Marked() { return keys().MarkedTarget() ? keys().MarkedTarget()->name : ""; }
  // The objects marked by `presses` presses of `key`.
  std::vector<const engine::SceneObject*> Walk(Key key, int presses) {
    std::vector<const engine::SceneObject*> marked;
    for (int i = 0; i < presses; ++i) {
      Press(key);
      marked.push_back(keys().MarkedTarget());
    }
    return marked;
  }
  // Down until the object named `name` is marked; false when the ring came round without it.
  bool MarkByKeys(const std::string& name) {
    for (int i = 0; i < 40; ++i) {
      if (Marked() == name) return true;
      Press(Key::Down);
    }
    return false;
  }
  bool DialogOpen(const std::string& name) { return Find(name).activeInHierarchy() && Find(name).localScale.x > 0.5f; }
};

// Names of the table's controls as the ring reaches them after the places.
// The completed-groups pile is tall enough to make one row of the "?", itself, Hint and Arrange.
const std::vector<std::string> kControls{"Key help button", "Dispensed cards", "hint",         "arrange",
                                         "undo",            "sort_cards",      "Joker button", "menu"};

TEST_F(KeysReachTest, DownGoesThroughThePlacesByColumnsThenTheControlsInReadingOrder) {
  // G4 fits the set of fours (either end), the front of the green run, a free place and the discard.
  Open(CraftedGame(2, "G4 B2 Y9", {"R4 B4 Y4", "G5 G6 G7"}));
  Press(Key::Enter);
  Settle();
  Press(Key::Right);  // the green four, first in the hand
  Frames(12);
  ASSERT_EQ(Notation({table().selection().card()->card}), "G4");
  const std::vector<const engine::SceneObject*> ring = Walk(Key::Down, 40);
  // The ring comes round: the first mark recurs, and every mark before it is a different one.
  const auto round = std::find(ring.begin() + 1, ring.end(), ring.front());
  ASSERT_NE(round, ring.end());
  const std::vector<const engine::SceneObject*> once(ring.begin(), round);
  std::vector<std::string> names;
  for (const engine::SceneObject* object : once) names.push_back(object->name);
  const std::vector<std::string> controls(names.end() - static_cast<long>(kControls.size()), names.end());
  EXPECT_EQ(controls, kControls);
  // The places: left to right, in a column from the top down; the discard is the last.
  const std::size_t places = once.size() - kControls.size();
  ASSERT_GE(places, 4u);
  EXPECT_EQ(names[places - 1], "discard");
  for (std::size_t i = 1; i < places; ++i) {
    const engine::Rect a = rummy::InterfaceRectOf(*once[i - 1]), b = rummy::InterfaceRectOf(*once[i]);
    const bool sameColumn = b.center().x <= a.xMax() && b.center().x >= a.x;
    EXPECT_TRUE(sameColumn ? b.center().y < a.center().y : b.center().x > a.xMax()) << names[i - 1] << " " << names[i];
  }
  // Up goes the same way back, from wherever the mark is.
  const auto count = static_cast<int>(once.size());
  const int now = static_cast<int>(std::find(once.begin(), once.end(), keys().MarkedTarget()) - once.begin());
  const std::vector<const engine::SceneObject*> back = Walk(Key::Up, count);
  for (int k = 1; k <= count; ++k)
    EXPECT_EQ(back[static_cast<std::size_t>(k - 1)], once[static_cast<std::size_t>(((now - k) % count + count) % count)]);
}

struct ControlCase {
  const char* name;
  std::string control;  // pressed by Enter once marked; none: by `key`
  Key key;
  std::function<bool(KeysReachTest&)> done;
  std::string dialog;  // what Escape closes afterwards, giving the keys back to the table
};

class EveryControl : public KeysReachTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(EveryControl, TakesEnterOrItsKeyAsATap) {
  Open(CraftedGame(2, "Y9 R1 B2", {"G5 G6 G7"}));
  state().dispensedCards = Cards("R5 R6 R7");
  Press(Key::Enter);  // the draw
  Settle();
  const ControlCase& c = GetParam();
  if (!c.control.empty()) {
    ASSERT_TRUE(MarkByKeys(c.control));
    Press(Key::Enter);
  } else {
    Press(c.key);
  }
  Frames(30);
  EXPECT_TRUE(c.done(*this));
  if (c.dialog.empty()) return;
  Press(Key::Escape);
  Frames(30);
  EXPECT_FALSE(DialogOpen(c.dialog));
  // The table has the keys again: Right chooses a card.
  Press(Key::Right);
  EXPECT_TRUE(table().selection().card());
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryControl,
    ::testing::Values(
        ControlCase{"Menu", "menu", Key::Enter, [](KeysReachTest& t) { return t.DialogOpen("Leave dialog"); },
                    "Leave dialog"},
        ControlCase{"Jokers", "Joker button", Key::Enter,
                    [](KeysReachTest& t) { return t.DialogOpen("Get jokers dialog"); }, "Get jokers dialog"},
        ControlCase{"JokersByTheirKey", "", Key::J, [](KeysReachTest& t) { return t.DialogOpen("Get jokers dialog"); },
                    "Get jokers dialog"},
        ControlCase{"CompletedGroups", "Dispensed cards", Key::Enter,
                    [](KeysReachTest& t) { return t.DialogOpen("Completed groups dialog"); }, "Completed groups dialog"},
        ControlCase{"KeyList", "Key help button", Key::Enter, [](KeysReachTest& t) { return t.DialogOpen("Key help"); },
                    "Key help"},
        ControlCase{"Hint", "hint", Key::Enter, [](KeysReachTest& t) { return t.Find("Hint bubble").activeInHierarchy(); },
                    ""},
        ControlCase{"Sort", "sort_cards", Key::Enter, [](KeysReachTest& t) { return t.HandNotation() != "Y9 R1 B2 R5"; },
                    ""},
        ControlCase{"Undo", "undo", Key::Enter, [](KeysReachTest& t) { return !t.state().currentPlayerHasCardTaken; },
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace table_testing
