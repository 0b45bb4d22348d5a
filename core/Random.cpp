/*
 * Produces seeds and pseudo-random numbers. A Random expands one 64-bit seed, given or taken from
 * SeedSource, into its four state words, and its draws all go through NextUInt64, which advances
 * them. SeedSource keeps its counter and mode in atomics shared by the whole process, so threads
 * can take seeds at the same time.
 */
#include "core/Random.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace zolb::core {
namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += kGolden);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::atomic<uint64_t> g_counter{0};
std::atomic<bool> g_fixed{false};
std::atomic<uint64_t> g_fixedSeed{0};

}  // namespace

uint64_t SeedSource::Next() {
  const uint64_t count = g_counter.fetch_add(1, std::memory_order_relaxed);
  uint64_t base;
  if (g_fixed.load(std::memory_order_acquire)) {
    base = g_fixedSeed.load(std::memory_order_relaxed);
  } else {
    base = static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
  // The multiplier is odd, so under one base different counts give different seeds.
  uint64_t mix = base ^ (count * kGolden);
  return SplitMix64(mix);
}

void SeedSource::Fix(uint64_t seed) {
  g_fixedSeed.store(seed, std::memory_order_relaxed);
  g_counter.store(0, std::memory_order_relaxed);
  // Stored last, with release order, so a thread that sees the flag set also sees the new seed.
  g_fixed.store(true, std::memory_order_release);
}

void SeedSource::UseClock() { g_fixed.store(false, std::memory_order_release); }

Random::Random() : Random(SeedSource::Next()) {}

Random::Random(uint64_t seed) {
  for (auto& word : _state) word = SplitMix64(seed);
}

uint64_t Random::NextUInt64() {
  const uint64_t result = Rotl(_state[1] * 5, 7) * 9;
  // Taken before the steps below change _state[1].
  const uint64_t t = _state[1] << 17;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= t;
  _state[3] = Rotl(_state[3], 45);
  return result;
}

int32_t Random::Next() { return Next(INT32_MAX); }

int32_t Random::Next(int32_t maxExclusive) {
  if (maxExclusive <= 0) return 0;
  // Lemire's multiply-and-reject: uniform without the bias of a plain modulo.
  const uint64_t range = static_cast<uint64_t>(maxExclusive);
  uint64_t product = (NextUInt64() >> 32) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    // This is 2^32 mod range, the number of low halves to reject: for range 6 it is 4, so 0 to 3
    // draw again. It is below range, so the outer test skips the division when no rejection is
    // possible.
    const auto threshold = static_cast<uint32_t>(-static_cast<uint32_t>(range) % range);
    while (low < threshold) {
      product = (NextUInt64() >> 32) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(product >> 32);
}

// Keeps 53 bits, which a double holds exactly, so the result cannot round up to 1.
double Random::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

void Random::SetState(const State& state) {
  if (state == State{}) throw std::invalid_argument("Random state of all zeros");
  _state = state;
}

}  // namespace zolb::core
