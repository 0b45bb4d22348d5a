/*
 * Pins down when a sequence of cards is a run or a set, where a card may be added, which joker it
 * may replace, when a group is full and what it scores. Tables in card notation give hand-picked
 * cases. Two further tests build short sequences from a small alphabet, make the change on a copy
 * and ask IsRun and IsSet whether it fits, then compare that with CanAddCard and CanReplaceJoker.
 * Those answers are only as good as the two predicates, which the first table ties down.
 */
#include "rules/CardGroup.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CardNotation.h"

namespace rummy::core {
namespace {

using testing::Cards;
using testing::Group;
using testing::MakeCard;
using AddType = CardGroup::AddType;

// A run has one colour and values rising by one within 1 to 12, a joker taking the value of its
// place; a set has up to four cards of one value in different colours. "R5 J J J" is both: 5 to 8,
// or four fives. Empty and all-joker sequences of this table pass as both too.
TEST(CardGroupRules, RunAndSetTests) {
  struct Case {
    const char* cards;
    bool run, set;
  };
  const Case cases[] = {
      {"", true, true},
      {"J J", true, true},
      {"R5", true, true},
      {"R5 R6 R7", true, false},
      {"J R5 R6", true, false},
      {"R5 J R7", true, false},
      {"R5 R7", false, false},
      {"R5 G6", false, false},
      {"R10 R11 R12 J", false, false},  // the joker would be 13
      {"J R1", false, true},            // the joker would be 0
      {"R12 J", false, true},
      {"R5 J J J", true, true},
      {"R7 G7 J", false, true},
      {"R5 G5 R5", false, false},
      {"R5 J B5 J", false, true},
      {"R5 G5 B5 Y5 J", false, false},
      {"R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12", true, false},
  };
  for (const Case& c : cases) {
    const auto cards = Cards(c.cards);
    EXPECT_EQ(CardGroup::IsRun(cards), c.run) << c.cards;
    EXPECT_EQ(CardGroup::IsSet(cards), c.set) << c.cards;
  }
}

// The answer names the end where the card fits. A joker goes only before "R10 R11 R12", where it
// is 9, since behind it would be 13. "R12 J" takes another joker at both ends because it is a set
// of twelves.
TEST(CardGroupRules, WhereACardFits) {
  struct Case {
    const char* group;
    const char* card;
    AddType expected;
  };
  const Case cases[] = {
      {"", "R3", AddType::Append},
      {"R10 R11 R12", "J", AddType::Prepend},
      {"R10 R11 R12", "R1", AddType::None},
      {"R10 R11 R12", "R9", AddType::Prepend},
      {"R1 R2 R3", "J", AddType::Append},
      {"R1 R2 R3", "R4", AddType::Append},
      {"R4 R5 R6", "J", AddType::Both},
      {"R12 J", "J", AddType::Both},
      {"R5 G5", "R5", AddType::None},
      {"R5 G5", "B5", AddType::Both},
      {"R5 J B5 J", "Y5", AddType::None},
      {"R5 J J J", "R9", AddType::Append},  // full as a set, yet the run 5-8 can still grow
      {"R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12", "J", AddType::None},
  };
  for (const Case& c : cases) {
    CardGroup group = Group(c.group);
    const CardGroup before = group;
    EXPECT_EQ(group.CanAddCard(MakeCard(c.card)), c.expected) << c.group << " + " << c.card;
    EXPECT_EQ(testing::Notation(group.cards), testing::Notation(before.cards));
  }
}

// Every sequence of one to four cards from a small alphabet that holds the edges of the value
// range, jokers, and cards of one value in several colours.
const std::vector<Card>& SmallAlphabet() {
  static const std::vector<Card> alphabet = Cards("J R1 R2 R3 R11 R12 G2 B2");
  return alphabet;
}

// Eight cards give 8 + 64 + 512 + 4096 = 4680 sequences. The empty one is left out: either end
// would fit there, yet CanAddCard answers Append, so the comparison with Both would fail.
std::vector<std::vector<Card>> ShortSequences() {
  std::vector<std::vector<Card>> sequences;
  std::vector<std::vector<Card>> shorter = {{}};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::vector<Card>> longer;
    for (const auto& sequence : shorter) {
      for (const Card& card : SmallAlphabet()) {
        longer.push_back(sequence);
        longer.back().push_back(card);
      }
    }
    // The copy has to come before the move below, which gives the sequences of this length to the
    // next pass as its starting points.
    sequences.insert(sequences.end(), longer.begin(), longer.end());
    shorter = std::move(longer);
  }
  return sequences;
}

bool Fits(const std::vector<Card>& cards) { return CardGroup::IsRun(cards) || CardGroup::IsSet(cards); }

// A card fits at an end exactly when the sequence with the card put there is a run or a set.
TEST(CardGroupRules, WhereACardFitsAgreesWithTheLongerSequence) {
  for (const auto& sequence : ShortSequences()) {
    const CardGroup group{1, sequence};
    for (const Card& card : SmallAlphabet()) {
      std::vector<Card> atFront = sequence;
      atFront.insert(atFront.begin(), card);
      std::vector<Card> atBack = sequence;
      atBack.push_back(card);
      // For R11 R12 and a joker, the front gives 10, 11, 12 and fits, while the back would need a
      // 13, so Prepend is expected.
      const bool front = Fits(atFront);
      const bool back = Fits(atBack);
      const AddType expected = front && back ? AddType::Both
                               : front       ? AddType::Prepend
                               : back        ? AddType::Append
                                             : AddType::None;
      EXPECT_EQ(group.CanAddCard(card), expected) << testing::Notation(sequence) << " + " << card.ToString();
    }
  }
}

// A card may take the place of the first joker where the sequence with the card there is a run
// or a set.
TEST(CardGroupRules, WhichJokerACardReplacesAgreesWithTheChangedSequence) {
  for (const auto& sequence : ShortSequences()) {
    const CardGroup group{1, sequence};
    for (const Card& card : SmallAlphabet()) {
      int32_t expected = -1;
      // The search goes on past a joker whose place does not suit the card. For J R2 J and R3,
      // index 0 gives R3 R2 J, which fits nothing, and index 2 gives J R2 R3, a run, so 2 is
      // expected. A joker offered for a joker changes nothing and counts wherever the sequence
      // already fits.
      for (std::size_t i = 0; i < sequence.size() && expected < 0; ++i) {
        std::vector<Card> replaced = sequence;
        replaced[i] = card;
        if (sequence[i].IsJoker() && Fits(replaced)) expected = static_cast<int32_t>(i);
      }
      EXPECT_EQ(group.CanReplaceJoker(card), expected) << testing::Notation(sequence) << " <- " << card.ToString();
    }
  }
}

// Four cards fill a set and twelve fill a run, jokers included. "R5 J J J" is full as a set
// although it could still grow as a run, and R2 to R12 is not full because the 1 is open. A group
// can be removed exactly when it is full in these cases.
TEST(CardGroupRules, FullGroups) {
  struct Case {
    const char* cards;
    bool full;
  };
  const Case cases[] = {
      {"R5 G5 B5 Y5", true},  {"R5 J B5 J", true}, {"R5 J J J", true},
      {"R5 G5 B5", false},    {"R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12", true},
      {"J R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 J", true}, {"R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12", false},
  };
  for (const Case& c : cases) {
    const CardGroup group = Group(c.cards);
    EXPECT_EQ(group.IsGroupFull(), c.full) << c.cards;
    EXPECT_EQ(group.CanGroupBeRemoved(), c.full) << c.cards;
  }
}

// In a run a joker scores the value of its place: "J R5 R6" is 4 + 5 + 6 = 15. The set score is
// the first real card's value times the number of cards, without a check that they form a set: "R5
// G6 B9" gives 3 * 5 = 15. The group scores as a run where it is one, so "R5 J J J" gives 5 + 6 +
// 7 + 8 = 26 and not 20; a group that is neither scores 0.
TEST(CardGroupRules, Points) {
  struct Case {
    const char* cards;
    int32_t run, set, group;
  };
  const Case cases[] = {
      {"J R5 R6", 15, 15, 15},    {"R5 J J J", 26, 20, 26}, {"R7 G7 J", 0, 21, 21},
      {"J J R1", 0, 3, 3},        {"", 0, 0, 0},            {"R10 R11 R12", 33, 30, 33},
      {"R5 G6 B9", 0, 15, 0},
  };
  for (const Case& c : cases) {
    const CardGroup group = Group(c.cards);
    EXPECT_EQ(CardGroup::ComputeCardPointsForRun(group.cards), c.run) << c.cards;
    EXPECT_EQ(CardGroup::ComputeCardPointsForSet(group.cards), c.set) << c.cards;
    EXPECT_EQ(group.ComputeCardPoints(), c.group) << c.cards;
  }
}

TEST(CardGroupRules, JokerSwap) {
  CardGroup group = Group("J R5 R6");
  // The joker stands for 4 here, so only that value may take its place; R7 would give R7 R5 R6.
  EXPECT_EQ(group.CanReplaceJoker(MakeCard("R4")), 0);
  EXPECT_EQ(group.CanReplaceJoker(MakeCard("R7")), -1);
  EXPECT_EQ(Group("R7 J Y7 J").CanReplaceJoker(MakeCard("B7")), 1);
  EXPECT_EQ(Group("R7 G7 B7").CanReplaceJoker(MakeCard("Y7")), -1);

  const Card four = MakeCard("R4");
  // Copied before the swap, which overwrites this place and hands the joker back to the caller.
  const Card joker = group.cards[0];
  EXPECT_EQ(group.ReplaceJoker(four, 0), joker);
  EXPECT_EQ(testing::Notation(group.cards), "R4 R5 R6");
  EXPECT_THROW(group.ReplaceJoker(four, 3), std::out_of_range);
}

// Both is an answer of CanAddCard, not a place to put a card, so a caller has to choose an end
// before calling AddCard.
TEST(CardGroupRules, AddCardRefusesBothAndNone) {
  CardGroup group = Group("R5 R6");
  group.AddCard(AddType::Prepend, MakeCard("R4"));
  group.AddCard(AddType::Append, MakeCard("R7"));
  EXPECT_EQ(testing::Notation(group.cards), "R4 R5 R6 R7");
  for (AddType bad : {AddType::Both, AddType::None}) {
    // Caught by hand because the message is checked as well as the exception's type.
    try {
      group.AddCard(bad, MakeCard("R8"));
      FAIL() << "no failure";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "Illegal AddType " + std::string(CardGroup::AddTypeName(bad)));
    }
  }
  // The refused calls must not have changed the cards.
  EXPECT_EQ(testing::Notation(group.cards), "R4 R5 R6 R7");
}

// For a run the first suggestion extends the front and the second the back, and an end at 1 or 12
// gets none. Jokers count by place: in "J G5 G6" the joker is 4, so G3 and G7 follow. A set gets
// one missing colour, in the first place only, even when two are missing, as with "R7 G7".
TEST(CardGroupRules, SuggestedExtensions) {
  struct Case {
    const char* group;
    const char* first;  // "" for none
    const char* second;
  };
  const Case cases[] = {
      {"R1 R2 R3", "", "R4"},
      {"B10 B11 B12", "B9", ""},
      {"J G5 G6", "G3", "G7"},
      {"R7 B7 Y7", "G7", ""},
      {"G7 J", "G6", "G9"},  // also a set, but a run is always extended as a run
      {"R7 G7", "B7", ""},
      {"R7 G7 B7 Y7", "", ""},
  };
  for (const Case& c : cases) {
    const auto suggestion = Group(c.group).SuggestMatchingCards();
    auto text = [](const std::optional<Card>& card) {
      if (!card) return std::string();
      // A suggestion describes a card rather than one in play, so it has id 0 and has to be
      // matched by colour and value, not with Equals.
      EXPECT_EQ(card->id, 0);
      return testing::Notation({*card});
    };
    EXPECT_EQ(text(suggestion.Item1), c.first) << c.group;
    EXPECT_EQ(text(suggestion.Item2), c.second) << c.group;
  }
}

TEST(CardRules, IdentityPointsAndText) {
  const Card a{7, 7, Card::Color::Blue};
  const Card b{8, 7, Card::Color::Blue};
  EXPECT_FALSE(a.Equals(b));
  EXPECT_TRUE(a.EqualColorValue(b));
  // Equality goes by id alone, and the hash is the id, so equal cards hash alike even when colour
  // and value differ.
  EXPECT_TRUE(a.Equals(Card{7, 1, Card::Color::Red}));
  EXPECT_FALSE(a.Equals(std::nullopt));
  EXPECT_EQ(std::hash<Card>()(a), 7u);
  EXPECT_EQ(a.Points(), 7);
  // A joker on its own is worth 20, unlike one in a group, which scores by the run or set around
  // it.
  EXPECT_EQ((Card{9, 0, Card::Color::Jocker}.Points()), 20);
  EXPECT_EQ(a.ToString(), "[7 Blue 7]");
  EXPECT_EQ((Card{301, 0, Card::Color::Jocker}.ToString()), "[301 Jocker 0]");
  EXPECT_TRUE(Group("R5 J").HasJoker());
  EXPECT_FALSE(Group("R5 R6").HasJoker());
}

}  // namespace
}  // namespace rummy::core
