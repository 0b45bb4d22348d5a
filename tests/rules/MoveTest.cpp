/*
 * Checks a move as a value that can be tested against a state, carried out on it, and written as
 * text and read back. The first three tests start from one small hand-made table that notes its
 * card ids when it is built, so a move can still name a card after the hand has shifted. CanApply
 * answers with a reason for refusal, Apply changes the state, and the text form needs no state.
 * Tables are changed by the arrangements and by Apply, so looped cases build a fresh one for each
 * pass.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CardNotation.h"
#include "rules/GameState.h"
#include "rules/Move.h"

namespace rummy::core {
namespace {

using testing::Cards;
using testing::Group;
using testing::Notation;

// Player 0 on turn with the card of the turn taken, holding "R5 J B9 G2"; on the table a run
// R6 R7 R8 (group 7) and a set G4 J B4 (group 8).
struct Table {
  GameState state;
  int32_t r5, joker, b9, g2;

  Table() {
    state.players.resize(2);
    state.players[0].cards = Cards("R5 J B9 G2");
    state.players[1].cards = Cards("Y1 Y2");
    state.groups = {Group("R6 R7 R8", 7), Group("G4 J B4", 8)};
    state.cardStock = Cards("B1 B2");
    state.discardedCards = Cards("Y8");
    state.currentPlayerHasCardTaken = true;
    // The next id handed out is 500, well away from the group ids 7 and 8, and the test of Apply
    // expects it for the first new group.
    state._sequence = 500;
    const auto& hand = state.players[0].cards;
    // The ids are read here, while the positions in the hand still match the notation. Later moves
    // remove cards and shift the indexes.
    r5 = hand[0].id, joker = hand[1].id, b9 = hand[2].id, g2 = hand[3].id;
  }
  // Finds a card that was added after construction and so has no id field here. With equal cards
  // the first one wins, and -1 means that the hand has no such card.
  int32_t HandCard(const std::string& notation) const {
    for (const Card& card : state.players[0].cards)
      if (Notation({card}) == notation) return card.id;
    return -1;
  }
};

// A case may break more than one rule, and then the expected answer also fixes which check comes
// first. The Y1 of player 1 is neither in the hand nor a fit for the red run, yet CardNotInHand
// must be the answer, not CardDoesNotFit.
TEST(Move, CanApplyAnswersWhyAMoveIsRefused) {
  struct Case {
    const char* what;
    std::function<void(Table&)> arrange;
    std::function<Move(const Table&)> move;
    Refusal expected;
  };
  // Takes back the flag that the table sets, so an otherwise legal move such as R5 before R6 is
  // refused for the missing draw alone.
  const auto noCardTaken = [](Table& t) { t.state.currentPlayerHasCardTaken = false; };
  const auto nothing = [](Table&) {};
  const Case cases[] = {
      {"lay at the front of a run", nothing, [](const Table& t) { return Move::LayAtFront(t.r5, 7); }, Refusal::None},
      {"lay at the wrong end", nothing, [](const Table& t) { return Move::LayAtEnd(t.r5, 7); }, Refusal::CardDoesNotFit},
      {"a joker at either end", nothing, [](const Table& t) { return Move::LayAtEnd(t.joker, 7); }, Refusal::None},
      {"a group that is not there", nothing, [](const Table& t) { return Move::LayAtEnd(t.b9, 99); },
       Refusal::NoSuchGroup},
      {"a card of another hand", nothing,
       [](const Table& t) { return Move::LayAtEnd(t.state.players[1].cards[0].id, 7); }, Refusal::CardNotInHand},
      {"begin a group", nothing, [](const Table& t) { return Move::NewGroup(t.b9); }, Refusal::None},
      {"begin a group with a joker", nothing, [](const Table& t) { return Move::NewGroup(t.joker); },
       Refusal::JokerCannotBeginGroup},
      {"begin a tenth group",
       [](Table& t) {
         // Fills the table from two groups to nine. The ids come from the growing size, 102 to
         // 108, so they stay distinct and clear of 7 and 8.
         while (t.state.groups.size() < GameState::MAX_ALLOWED_GROUPS)
           t.state.groups.push_back(Group("Y1 Y2 Y3", 100 + static_cast<int32_t>(t.state.groups.size())));
       },
       [](const Table& t) { return Move::NewGroup(t.b9); }, Refusal::TableHoldsNineGroups},
      {"swap a card that the joker does not stand for", nothing,
       [](const Table& t) { return Move::SwapJoker(t.g2, 8, 1); }, Refusal::NoJokerToSwap},
      {"swap where the card fits", [](Table& t) { t.state.players[0].cards.push_back(testing::MakeCard("R4")); },
       [](const Table& t) { return Move::SwapJoker(t.HandCard("R4"), 8, 1); }, Refusal::None},
      {"swap at another index", [](Table& t) { t.state.players[0].cards.push_back(testing::MakeCard("R4")); },
       [](const Table& t) { return Move::SwapJoker(t.HandCard("R4"), 8, 0); }, Refusal::NoJokerToSwap},
      {"swap with a group without jokers", nothing, [](const Table& t) { return Move::SwapJoker(t.b9, 7, 0); },
       Refusal::NoJokerToSwap},
      {"discard with every group complete", nothing, [](const Table& t) { return Move::Discard(t.b9); },
       Refusal::None},
      {"discard beside a group of one card", [](Table& t) { t.state.groups.push_back(Group("Y5", 9)); },
       [](const Table& t) { return Move::DiscardAndClear(t.b9); }, Refusal::CompleteGroupFirst},
      {"lay before the draw", noCardTaken, [](const Table& t) { return Move::LayAtFront(t.r5, 7); },
       Refusal::TakeCardFirst},
      {"discard before the draw", noCardTaken, [](const Table& t) { return Move::Discard(t.b9); },
       Refusal::TakeCardFirst},
      {"the draw", noCardTaken, [](const Table&) { return Move::TakeStock(0.15f); }, Refusal::None},
      {"a second draw", nothing, [](const Table&) { return Move::TakeDiscard(); }, Refusal::CardAlreadyTaken},
      {"take from an empty discard pile", [](Table& t) { t.state.currentPlayerHasCardTaken = false, t.state.discardedCards.clear(); },
       [](const Table&) { return Move::TakeDiscard(); }, Refusal::DiscardPileEmpty},
      {"a bonus joker on turn", nothing, [](const Table&) { return Move::BonusJoker(); }, Refusal::None},
      {"a bonus joker in a computer's turn", [](Table& t) { t.state.playerOnTurn = 1; },
       [](const Table&) { return Move::BonusJoker(); }, Refusal::NotLocalPlayersTurn},
      {"a move after a player went out", [](Table& t) { t.state.players[1].cards.clear(); },
       [](const Table&) { return Move::BonusJoker(); }, Refusal::RoundOver},
  };
  for (const Case& c : cases) {
    // The arrangements change the state, so a shared table would carry one case's changes into the
    // next.
    Table table;
    c.arrange(table);
    // The move is built after the arrangement has run, because HandCard can find the R4 only once
    // it has been added to the hand.
    const Move move = c.move(table);
    EXPECT_EQ(RefusalKey(move.CanApply(table.state)), RefusalKey(c.expected)) << c.what << ": " << move;
  }
}

// The moves run on one state in sequence, and later expectations depend on earlier moves: after
// the first three the hand holds just G2.
TEST(Move, ApplyMakesTheMoveWithTheTurnOperations) {
  Table table;
  GameState& state = table.state;
  Move::LayAtFront(table.r5, 7).Apply(state);
  Move::LayAtEnd(table.joker, 7).Apply(state);
  Move::NewGroup(table.b9).Apply(state);
  // R5 goes in front of the run and the joker behind it, which shows that the two ends are not
  // mixed up.
  EXPECT_EQ(Notation(state.GetGroupById(7)->cards), "R5 R6 R7 R8 J");
  EXPECT_EQ(state.groups.back().id, 500);
  EXPECT_EQ(Notation(state.groups.back().cards), "B9");
  EXPECT_EQ(state.players[0].points, 5 + 20 + 20 + 9);

  state.players[0].cards.push_back(testing::MakeCard("R4"));
  // The joker stands between G4 and B4 at index 1. R4 takes exactly that place, and the joker
  // moves to the end of the hand, so "G2 R4" becomes "G2 J".
  Move::SwapJoker(table.HandCard("R4"), 8, 1).Apply(state);
  EXPECT_EQ(Notation(state.GetGroupById(8)->cards), "G4 R4 B4");
  EXPECT_EQ(Notation(state.players[0].cards), "G2 J");

  Move::BonusJoker().Apply(state);
  EXPECT_EQ(Notation(state.players[0].cards), "G2 J J");
}

// Complete and full are different: three cards are enough to allow a discard, but a set is full
// with all four colors. The added set of threes is full, while the run of three and the set with a
// joker are not.
TEST(Move, OnlyTheComputersDiscardClearsTheFullGroups) {
  for (const Move::Kind kind : {Move::Kind::Discard, Move::Kind::DiscardAndClear}) {
    Table table;
    table.state.groups.push_back(Group("Y3 G3 B3 R3", 9));
    Move{kind, table.b9}.Apply(table.state);
    EXPECT_EQ(table.state.playerOnTurn, 1);
    EXPECT_FALSE(table.state.currentPlayerHasCardTaken);
    EXPECT_EQ(table.state.discardedCards.back().id, table.b9);
    // Three groups lie on the table before the discard. Discard leaves all three, and
    // DiscardAndClear removes the full set, which leaves two.
    EXPECT_EQ(table.state.groups.size(), kind == Move::Kind::Discard ? 3u : 2u) << Move{kind, table.b9};
  }
}

TEST(Move, TheTextFormReadsBackAsTheSameMove) {
  const std::pair<Move, const char*> cases[] = {
      {Move::TakeStock(), "stock"},
      {Move::TakeStock(0.15f), "stock 0.15"},
      {Move::TakeDiscard(), "discard-pile"},
      {Move::NewGroup(17), "new 17"},
      {Move::LayAtFront(17, 305), "front 17 305"},
      {Move::LayAtEnd(17, 305), "end 17 305"},
      {Move::SwapJoker(17, 305, 2), "swap 17 305 2"},
      {Move::Discard(17), "discard 17"},
      {Move::DiscardAndClear(17), "discard-clear 17"},
      {Move::BonusJoker(), "bonus-joker"},
  };
  // Both directions are checked against the same literal text, so a change made alike in ToString
  // and Parse would still fail here.
  for (const auto& [move, text] : cases) {
    EXPECT_EQ(move.ToString(), text);
    EXPECT_EQ(Move::Parse(text), move) << text;
  }
  // Parse must use up the whole text and accept nothing near a move: one number too few or too
  // many, a trailing space, an unknown word, a fraction for an id and a stock value of zero all
  // give no move.
  for (const char* bad : {"", "end 17", "end 17 305 1", "new x", "new 17 ", "fly 3", "stock 0", "discard 1.5"})
    EXPECT_EQ(Move::Parse(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
}  // namespace rummy::core
