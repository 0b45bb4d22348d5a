#include "rules/CardShuffles.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/CollectionsExtension.h"
#include "core/Random.h"

namespace rummy::core {

namespace {

// The innermost scope of each kind on this thread; a replay inside a recording (or the other
// way round) follows whichever it finds first, which is what a replayed search needs.
thread_local ShuffleRecorder* t_recorder = nullptr;
thread_local RecordedShuffles* t_recorded = nullptr;
thread_local SeededShuffles* t_seeded = nullptr;

// The generator of shuffle `index` of the game of `deal`: each shuffle has its own, so that one
// order never depends on how many numbers another took.
zolb::core::Random SeededRandom(uint64_t deal, std::size_t index) {
  return zolb::core::Random(deal ^ (0x9E3779B97F4A7C15ULL * (static_cast<uint64_t>(index) + 1)));
}

// `cards` laid out in `order`, failing unless `order` names each of them exactly once.
void Arrange(std::vector<Card>& cards, const CardOrder& order) {
  if (order.size() != cards.size())
    throw std::runtime_error("the recorded shuffle holds " + std::to_string(order.size()) + " cards, the pile " +
                             std::to_string(cards.size()));
  std::unordered_map<int32_t, Card> byId;
  for (const Card& card : cards) byId.emplace(card.id, card);
  std::vector<Card> arranged;
  arranged.reserve(order.size());
  for (const int32_t id : order) {
    const auto found = byId.find(id);
    if (found == byId.end()) throw std::runtime_error("the recorded shuffle names card " + std::to_string(id) +
                                                      ", which is not in the pile or named twice");
    arranged.push_back(found->second);
    byId.erase(found);
  }
  cards = std::move(arranged);
}

}  // namespace

ShuffleRecorder::ShuffleRecorder() : _outer(std::exchange(t_recorder, this)) {}
ShuffleRecorder::~ShuffleRecorder() { t_recorder = _outer; }

RecordedShuffles::RecordedShuffles(std::vector<CardOrder> orders)
    : _orders(std::move(orders)), _outer(std::exchange(t_recorded, this)) {}
RecordedShuffles::~RecordedShuffles() { t_recorded = _outer; }

SeededShuffles::SeededShuffles(uint64_t deal, std::size_t made)
    : _deal(deal), _made(made), _outer(std::exchange(t_seeded, this)) {}
SeededShuffles::~SeededShuffles() { t_seeded = _outer; }

CardOrder SeededOrder(uint64_t deal, std::size_t index, CardOrder cards) {
  std::sort(cards.begin(), cards.end());
  zolb::core::Random random = SeededRandom(deal, index);
  zolb::core::CollectionsExtension::Shuffle(cards, random);
  return cards;
}

FreeShuffles::FreeShuffles() : _outer(std::exchange(t_recorded, nullptr)) {}
FreeShuffles::~FreeShuffles() { t_recorded = _outer; }

void ShuffleCards(std::vector<Card>& cards) {
  if (RecordedShuffles* recorded = t_recorded) {
    if (recorded->_next == recorded->_orders.size())
      throw std::runtime_error("the record holds no order for a shuffle of " + std::to_string(cards.size()) +
                               " cards");
    Arrange(cards, recorded->_orders[recorded->_next++]);
  } else if (SeededShuffles* seeded = t_seeded) {
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.id < b.id; });
    zolb::core::Random random = SeededRandom(seeded->_deal, seeded->_made++);
    zolb::core::CollectionsExtension::Shuffle(cards, random);
  } else {
    zolb::core::Random shuffleRandom;
    zolb::core::CollectionsExtension::Shuffle(cards, shuffleRandom);
  }
  if (ShuffleRecorder* recorder = t_recorder) {
    CardOrder& order = recorder->orders.emplace_back();
    order.reserve(cards.size());
    for (const Card& card : cards) order.push_back(card.id);
  }
}

}  // namespace rummy::core
