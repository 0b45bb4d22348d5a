// Costs of the operations the computer opponent repeats for every move it tries: light copies,
// full copies, the saved form, and the rule tests.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/IOUtils.h"
#include "rules/GameState.h"
#include "rules/SavedForm.h"

namespace {

using rummy::core::Card;
using rummy::core::CardGroup;
using rummy::core::GameState;

// Four players in the middle of a round: hands of 9 to 12 cards, five groups on the table,
// some dispensed cards and a queue of scoring events.
GameState MidRoundState() {
  // The seed is fixed before the game is made, so that the position is built from the same random
  // sequence on every run and timings can be compared.
  zolb::core::SeedSource::Fix(1);
  GameState state = GameState::NewGameState(4);
  for (int g = 0; g < 5; ++g) {
    const auto colour = static_cast<Card::Color>(1 + g % 4);
    for (int32_t value = 1; value <= 3; ++value) {
      state.TakeFromStock();
      Card& card = state.CurrentPlayer().cards.back();
      // The drawn card keeps its id but gets a new value and colour, so that each group becomes a
      // run: with g = 2 the three cards are 3, 4 and 5 of colour 3. At g = 4 the colour wraps
      // round to 1.
      card.value = value + g;
      card.color = colour;
      if (value == 1) {
        state.MoveCardToNewGroup(card.id);
      } else {
        state.MoveCardToGroup(state.groups.back().id, card.id, CardGroup::AddType::Append);
      }
    }
    state.currentPlayerHasCardTaken = false;
    state.CompleteRound(state.CurrentPlayer().cards.front());
  }
  // The result is dereferenced unchecked, so the stock must still hold eight cards here.
  for (int i = 0; i < 8; ++i) state.dispensedCards.push_back(*state.RemoveLastCardFromStock());
  return state;
}

void BM_LightCopy(benchmark::State& bench) {
  GameState state = MidRoundState();
  for (auto _ : bench) {
    // DoNotOptimize makes the copy count as used; without it the compiler could drop work whose
    // result nobody reads.
    GameState copy = state.Clone();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_LightCopy);

void BM_FullCopy(benchmark::State& bench) {
  const GameState state = MidRoundState();
  for (auto _ : bench) {
    GameState copy = zolb::core::IOUtils::Clone(state);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_FullCopy);

void BM_SerializeDeserializeStream(benchmark::State& bench) {
  const GameState state = MidRoundState();
  for (auto _ : bench) {
    // A new stream for each pass keeps the bytes of earlier passes out, so its construction is
    // part of the measured time.
    std::stringstream stream;
    state.Serialize(stream);
    GameState restored = GameState::Deserialize(stream);
    benchmark::DoNotOptimize(restored);
  }
}
BENCHMARK(BM_SerializeDeserializeStream);

void BM_CanAddCard(benchmark::State& bench) {
  const GameState state = MidRoundState();
  const auto& hand = state.players[1].cards;
  for (auto _ : bench) {
    int fits = 0;
    for (const CardGroup& group : state.groups) {
      for (const Card& card : hand) fits += group.CanAddCard(card) != CardGroup::AddType::None;
    }
    benchmark::DoNotOptimize(fits);
  }
  // Counts single card tests, not passes: five groups and a hand of ten cards make 50 items a
  // pass.
  bench.SetItemsProcessed(bench.iterations() * static_cast<int64_t>(state.groups.size() * hand.size()));
}
BENCHMARK(BM_CanAddCard);

void BM_CanReplaceJoker(benchmark::State& bench) {
  CardGroup group;
  group.id = 1;
  // By position in a red run the jokers stand for 4 and 6. The probes are those two cards and a
  // blue 9, which matches neither in colour or value.
  group.cards = {Card{1, 0, Card::Color::Jocker}, Card{2, 5, Card::Color::Red}, Card{3, 0, Card::Color::Jocker},
                 Card{4, 7, Card::Color::Red}};
  const Card probes[] = {Card{5, 4, Card::Color::Red}, Card{6, 6, Card::Color::Red}, Card{7, 9, Card::Color::Blue}};
  for (auto _ : bench) {
    int found = 0;
    for (const Card& card : probes) found += group.CanReplaceJoker(card);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_CanReplaceJoker);

}  // namespace

BENCHMARK_MAIN();
