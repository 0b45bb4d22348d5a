// Plays whole turns of player 0 by following the hint alone, in games of two to four players,
// and prints whether every hinted step was legal and every turn ended, the jokers laid where a
// hand card fitted, and the hint's points per turn against the strong opponent's own play of
// the same positions.
//
//   hint_turns [--turns N] [--seed S]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/HintedTurns.h"

int main(int argc, char** argv) {
  int32_t turns = 200;
  uint64_t seed = 31000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--turns") == 0) turns = static_cast<int32_t>(std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    else {
      std::fprintf(stderr, "usage: hint_turns [--turns N] [--seed S]\n");
      return 2;
    }
  }
  const rummy::HintedTurnsReport r = rummy::MeasureHintedTurns(seed, turns);
  const double perTurn = r.turns > 0 ? 1.0 / r.turns : 0;
  std::printf("turns %d refused %d unended %d wasted_jokers %d hint_points_per_turn %.2f strong_points_per_turn %.2f\n",
              r.turns, r.refusedTurns, r.unendedTurns, r.wastedJokers, static_cast<double>(r.hintPoints) * perTurn,
              static_cast<double>(r.strongPoints) * perTurn);
  return r.refusedTurns == 0 && r.unendedTurns == 0 && r.wastedJokers == 0 ? 0 : 1;
}
