// Where the order of a shuffled pile of cards comes from. In play every shuffle of the game's
// cards (the new stock, each deal, each refill of an empty stock) is random. A game is recorded
// with the orders its shuffles gave and played again with those same orders:
// - while a ShuffleRecorder lives on a thread, every shuffle of cards on that thread is
//   written to it, as the card ids from the bottom of the pile to its top;
// - while a RecordedShuffles lives on a thread, every shuffle of cards on that thread takes
//   the next of its orders instead of a random one, and fails when that order does not hold
//   exactly the cards of the pile.
// The computer players' searches shuffle too (a stock draw on a copy may refill the stock),
// so their turns are recorded and replayed the same way. The innermost scope on a thread wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/Card.h"

namespace rummy::core {

using CardOrder = std::vector<int32_t>;

class ShuffleRecorder {
 public:
  ShuffleRecorder();
  ~ShuffleRecorder();
  ShuffleRecorder(const ShuffleRecorder&) = delete;
  ShuffleRecorder& operator=(const ShuffleRecorder&) = delete;

  std::vector<CardOrder> orders;

 private:
  ShuffleRecorder* _outer;
};

class RecordedShuffles {
 public:
  explicit RecordedShuffles(std::vector<CardOrder> orders);
  ~RecordedShuffles();
  RecordedShuffles(const RecordedShuffles&) = delete;
  RecordedShuffles& operator=(const RecordedShuffles&) = delete;

  // Orders not taken by a shuffle yet.
  std::size_t left() const { return _orders.size() - _next; }

 private:
  friend void ShuffleCards(std::vector<Card>& cards);
  std::vector<CardOrder> _orders;
  std::size_t _next = 0;
  RecordedShuffles* _outer;
};

// While it lives, every shuffle on this thread that no RecordedShuffles orders is the deal's
// own: the pile in the order of its card ids, shuffled by a generator made from the deal and
// the shuffle's number in the game (SeededOrder). A game dealt by a server is played so, and the
// server tells from the deal alone whether each order of the game's record is the one it gives.
class SeededShuffles {
 public:
  // `made`: the shuffles the game made before, for a game resumed from its record.
  explicit SeededShuffles(uint64_t deal, std::size_t made = 0);
  ~SeededShuffles();
  SeededShuffles(const SeededShuffles&) = delete;
  SeededShuffles& operator=(const SeededShuffles&) = delete;

  std::size_t made() const { return _made; }

 private:
  friend void ShuffleCards(std::vector<Card>& cards);
  uint64_t _deal;
  std::size_t _made;
  SeededShuffles* _outer;
};

// The order that shuffle number `index` (from 0) of the game of `deal` gives a pile of `cards`
// (card ids, in any order).
CardOrder SeededOrder(uint64_t deal, std::size_t index, CardOrder cards);

// While it lives, shuffles on this thread are random again, inside a RecordedShuffles too:
// for a shuffle that a record leaves out.
class FreeShuffles {
 public:
  FreeShuffles();
  ~FreeShuffles();
  FreeShuffles(const FreeShuffles&) = delete;
  FreeShuffles& operator=(const FreeShuffles&) = delete;

 private:
  RecordedShuffles* _outer;
};

// Shuffles `cards` in place: at random, or in the next recorded order (see above); throws
// std::runtime_error when a recorded order is missing or does not fit the pile.
void ShuffleCards(std::vector<Card>& cards);

}  // namespace rummy::core
