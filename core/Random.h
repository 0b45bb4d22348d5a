// The pseudo-random generator of the game (xoshiro256**): small, fast, cheap to seed, and with
// a complete state of four words that can be saved and restored exactly.
//
// Generators made without a seed take one from SeedSource, which by default mixes a
// high-resolution clock with a counter (two generators made in the same instant differ) and
// which tests and headless runs can fix so that a whole game is reproducible.
#pragma once

#include <array>
#include <cstdint>

namespace zolb::core {

class SeedSource {
 public:
  // The next seed: clock and counter mixed, or the next of the fixed sequence.
  static uint64_t Next();
  // From now on every seed comes from a sequence determined by `seed` alone.
  static void Fix(uint64_t seed);
  // Back to clock seeding.
  static void UseClock();
};

class Random {
 public:
  using State = std::array<uint64_t, 4>;

  // Seeded from SeedSource ("clock-seeded").
  Random();
  explicit Random(uint64_t seed);

  // Uniform in [0, 2^31 - 1): a non-negative 32-bit integer.
  int32_t Next();
  // Uniform in [0, maxExclusive); 0 when maxExclusive <= 0. Unbiased (rejection sampling).
  int32_t Next(int32_t maxExclusive);
  // Uniform in [0, 1).
  double NextDouble();
  uint64_t NextUInt64();

  const State& GetState() const { return _state; }
  // Fails with std::invalid_argument for a state of all zeros: the generator's fixed point,
  // which would give zeros for ever.
  void SetState(const State& state);

  bool operator==(const Random&) const = default;

 private:
  State _state{};
};

}  // namespace zolb::core
