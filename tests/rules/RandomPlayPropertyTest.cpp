// Many rounds of random legal play. After every operation: each card lies in exactly one place
// (hands, groups, piles; 200 plus the jokers granted so far), no id is doubled, and the saved
// form restores an equal state that goes on with the same random numbers.
#include <gtest/gtest.h>

#include "StateChecks.h"
#include "rules/GameState.h"

namespace rummy::core {
namespace {

using AddType = CardGroup::AddType;

// One random choice, with the fields that its kind needs: Add uses card, group and end, Swap uses
// card, group and joker index, and LayTriple uses the three ids. Discard carries no card, because
// Apply draws one from the hand.
struct Move {
  enum class Kind { Add, Swap, LayTriple, Discard } kind;
  int32_t cardId = 0;
  int32_t groupId = 0;
  AddType end = AddType::Append;
  int32_t jokerIndex = 0;
  std::vector<int32_t> triple{};
};

// Three hand cards that form a run or set in the order found, led by a non-joker card.
std::optional<std::vector<int32_t>> FindTriple(const std::vector<Card>& hand) {
  // All three loops run over the whole hand because the order counts. A hand of R7 R5 R6 is found
  // as R5 R6 R7. Twelve cards give at most 12 * 11 * 10 = 1320 orders, and fewer than three cards
  // give no triple.
  for (std::size_t a = 0; a < hand.size(); ++a) {
    // The first card of the triple begins the new group, and a joker cannot do that.
    if (hand[a].IsJoker()) continue;
    for (std::size_t b = 0; b < hand.size(); ++b) {
      for (std::size_t c = 0; c < hand.size(); ++c) {
        if (b == a || c == a || c == b) continue;
        const std::vector<Card> seq = {hand[a], hand[b], hand[c]};
        if (CardGroup::IsRun(seq) || CardGroup::IsSet(seq)) return std::vector{hand[a].id, hand[b].id, hand[c].id};
      }
    }
  }
  return std::nullopt;
}

// Lists what the player on turn may do after the draw. Each entry has the same chance of being
// picked, so a hand with many fitting cards lays out more often than it discards.
std::vector<Move> LegalMoves(const GameState& state) {
  std::vector<Move> moves;
  const auto& hand = state.CurrentPlayer().cards;
  for (const Card& card : hand) {
    for (const CardGroup& group : state.groups) {
      const AddType fit = group.CanAddCard(card);
      // A card that fits at both ends gives two entries, one for each end.
      if (fit == AddType::Prepend || fit == AddType::Both) moves.push_back({.kind = Move::Kind::Add, .cardId = card.id, .groupId = group.id, .end = AddType::Prepend});
      if (fit == AddType::Append || fit == AddType::Both) moves.push_back({.kind = Move::Kind::Add, .cardId = card.id, .groupId = group.id, .end = AddType::Append});
      if (!card.IsJoker()) {
        const int32_t index = group.CanReplaceJoker(card);
        // The index is the joker's place in the group, and a negative one means that the card can
        // replace none.
        if (index >= 0) moves.push_back({.kind = Move::Kind::Swap, .cardId = card.id, .groupId = group.id, .jokerIndex = index});
      }
    }
  }
  if (static_cast<int32_t>(state.groups.size()) < GameState::MAX_ALLOWED_GROUPS) {
    if (auto triple = FindTriple(hand)) moves.push_back({.kind = Move::Kind::LayTriple, .triple = *triple});
  }
  // Discarding is a single entry however large the hand is; the card itself is drawn later, in
  // Apply.
  if (state.CanCompleteRound() && !hand.empty()) moves.push_back({.kind = Move::Kind::Discard});
  return moves;
}

void Apply(GameState& state, const Move& move, zolb::core::Random& choose) {
  switch (move.kind) {
    case Move::Kind::Add: state.MoveCardToGroup(move.groupId, move.cardId, move.end); break;
    case Move::Kind::Swap: state.ReplaceJoker(move.cardId, move.groupId, move.jokerIndex); break;
    case Move::Kind::LayTriple: {
      // The three cards are laid in one step, so no group of one or two cards is left behind. Such
      // a group would block the discard and keep an empty hand from winning. The id is kept to
      // address the group in the two calls that follow.
      const int32_t groupId = state.MoveCardToNewGroup(move.triple[0]).id;
      state.MoveCardToGroup(groupId, move.triple[1], AddType::Append);
      state.MoveCardToGroup(groupId, move.triple[2], AddType::Append);
      break;
    }
    case Move::Kind::Discard: {
      const auto& hand = state.CurrentPlayer().cards;
      // The card is copied, since CompleteRound takes it out of the hand that the reference points
      // to.
      const Card card = hand[static_cast<std::size_t>(choose.Next(static_cast<int32_t>(hand.size())))];
      state.CompleteRound(card);
      // Clearing on about a third of the discards lets full groups both stay on the table and
      // leave it.
      if (choose.Next(3) == 0) state.ClearCompleteGroups();
      break;
    }
  }
}

void ExpectSavedFormRoundTrip(GameState& state) {
  const auto bytes = testing::SavedBytes(state);
  GameState restored = zolb::core::BinaryFormatter::FromBytes<GameState>(bytes);
  ASSERT_EQ(testing::SavedBytes(restored), bytes);
  // The numbers are drawn from a copy, so the comparison does not advance the generator of the
  // game being played.
  zolb::core::Random original = state.rnd;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(restored.rnd.NextUInt64(), original.NextUInt64());
}

TEST(RandomPlay, EveryCardStaysInOnePlaceAndTheSavedFormRoundTrips) {
  for (const uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    zolb::core::SeedSource::Fix(seed);
    // The choices have their own generator. Drawing them from the state would change the random
    // numbers of the game under test.
    zolb::core::Random choose(seed);
    // The seeds 1, 2 and 3 give 3, 4 and 2 players.
    const int32_t playerCount = 2 + static_cast<int32_t>(seed % 3);
    GameState state = GameState::NewGameState(playerCount);
    std::size_t granted = 0;
    int rounds = 0;

    for (int step = 0; step < 2500; ++step) {
      if (!state.currentPlayerHasCardTaken) {
        if (choose.Next(2) == 0) {
          state.TakeCardFromStock(0.5f);
        } else {
          // The pile has a card at this point: a deal puts one there, and any other draw follows
          // the discard of the previous turn.
          state.TakeFromDiscardStock();
        }
      } else if (choose.Next(100) == 0) {
        state.GiveJokerToLocalPlayer();
        // A granted joker is a card beyond the 200, and the expected total has to grow with it. It
        // stays in play for the later rounds of the same game.
        ++granted;
      } else {
        const auto moves = LegalMoves(state);
        ASSERT_FALSE(moves.empty());
        // Discarding a little less often than laying out lets groups and hands grow and shrink.
        Apply(state, moves[static_cast<std::size_t>(choose.Next(static_cast<int32_t>(moves.size())))], choose);
      }
      if (state.RoundWinnerPlayerIndex() >= 0) {
        state.FinalizeGameRound();
        ++rounds;
        if (state.IsGameClosed()) {
          state = GameState::NewGameState(playerCount);
          // The new game starts with 200 cards again, without the jokers granted in the closed
          // one.
          granted = 0;
        }
      }
      ASSERT_TRUE(testing::EveryCardOnce(state, 200 + granted)) << "step " << step;
      ASSERT_NO_THROW(state.CheckCardConsistence()) << "step " << step;
      ExpectSavedFormRoundTrip(state);
    }
    // Makes sure that the run reached several round ends, since otherwise the deal between rounds
    // would hardly have been tested.
    EXPECT_GT(rounds, 3);
  }
  zolb::core::SeedSource::UseClock();
}

}  // namespace
}  // namespace rummy::core
