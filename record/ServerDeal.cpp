/*
 * Ties a game's luck to one deal number. A new game takes its generator from the deal, and a
 * record is checked by recomputing that generator and then each shuffle, stopping at the first
 * mismatch. Counting and checking share one walk, because a shuffle's place in it is its index.
 */
#include "record/ServerDeal.h"

#include <functional>

namespace rummy::record {

namespace {

// Each order of the record as it was made: a round's deal, then the turns of that round.
void EachShuffle(const GameRecord& record, const std::function<bool(const core::CardOrder&, const std::string&)>& take) {
  for (const Deal& deal : record.deals) {
    for (const core::CardOrder& order : deal.shuffles)
      if (!take(order, "the deal of round " + std::to_string(deal.round))) return;
    for (const Turn& turn : record.turns) {
      if (turn.round != deal.round) continue;
      for (const core::CardOrder& order : turn.shuffles)
        if (!take(order, "turn " + std::to_string(turn.turn))) return;
    }
  }
}

}  // namespace

zolb::core::Random::State DealGenerator(uint64_t deal) {
  // Apart from the shuffles' generators, which also start from the deal.
  return zolb::core::Random(deal ^ 0xD1B54A32D192ED03ULL).GetState();
}

core::GameState DealServerGame(int32_t players, uint64_t deal, const core::SeededShuffles&) {
  core::GameState state = core::GameState::NewGameState(players);
  // Set after NewGameState, so the deal's state replaces whatever the generator held.
  state.rnd.SetState(DealGenerator(deal));
  return state;
}

std::size_t ShufflesMade(const GameRecord& record) {
  std::size_t made = 0;
  EachShuffle(record, [&made](const core::CardOrder&, const std::string&) { return ++made, true; });
  return made;
}

std::string CheckDealtBy(const GameRecord& record, uint64_t deal) {
  if (record.deals.empty()) return "the record holds no deal";
  if (record.deals.front().rnd != DealGenerator(deal)) return "the game's generator is not the one of its deal";
  std::string refusal;
  std::size_t index = 0;
  EachShuffle(record, [&](const core::CardOrder& order, const std::string& where) {
    // The recorded order itself supplies the card ids, which SeededOrder sorts before shuffling.
    // The index runs on across rounds: if round 1 holds three shuffles, the next round's first is
    // number 3.
    if (order != core::SeededOrder(deal, index++, order)) refusal = "a shuffle of " + where + " is not the one of its deal";
    return refusal.empty();
  });
  return refusal;
}

}  // namespace rummy::record
