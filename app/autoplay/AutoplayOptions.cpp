/*
 * Sorts a command line in one pass into the options of an autoplay run and the arguments left for
 * others. Each value is checked as it is read, and the first bad one ends the pass with a message
 * in `error`; the options and `rest` may then be incomplete. Whether --autoplay was given at all
 * is judged after the pass.
 */
#include "app/autoplay/AutoplayOptions.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace rummy::autoplay {

const char* const kAutoplayUsage =
    "  --autoplay             play whole games through the controls, as a person would, the local\n"
    "                         player's moves found by the computer's search; on a preference\n"
    "                         store of its own, so saved games and records stay untouched\n"
    "    --games=N            games to play (default 1)\n"
    "    --seed=S             fix every random generator, so that a run can be replayed\n"
    "                         (default: from the clock; the summary names it)\n"
    "    --trace=FILE         every state shown during computer turns, one JSON line each\n"
    "    --speed=PACE         fast, normal or slow: the pace of the card moves (default normal)\n"
    "    --preferences=FILE   play on the preference store FILE and keep it, so that its records\n"
    "                         can be read afterwards (a new file starts from the defaults;\n"
    "                         default: a temporary store, removed at the end)\n"
    "    --players=N          players at the table, 2 to 4, the local one included (default:\n"
    "                         the store's setting, 4 in a fresh store)\n"
    "    --opponents=KIND     classic or strong computer opponents (default: the store's setting,\n"
    "                         classic in a fresh store)\n"
    "    --record=DIR         write the record of each game to DIR/autoplay-SEED-GAME.jsonl,\n"
    "                         which rummy-sim --replay plays again\n";

namespace {

// Accepts the text only if the whole of it is a number in range, and leaves `value` alone
// otherwise. "12x" fails because parsing stops before the end, an empty text or a number too large
// for T gives an error code, and "0" fails for a min of 1. T is deduced from `min` and `value`
// together, so their types must match exactly.
template <class T>
bool ParseNumber(std::string_view text, T min, T& value, T max = std::numeric_limits<T>::max()) {
  T parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size() || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

bool ParseSpeed(std::string_view text, std::optional<GameConfigDialogController::Speed>& speed) {
  using Speed = GameConfigDialogController::Speed;
  if (text == "fast") speed = Speed::Fast;
  else if (text == "normal") speed = Speed::Normal;
  else if (text == "slow") speed = Speed::Slow;
  else return false;
  return true;
}

}  // namespace

AutoplayArguments TakeAutoplayOptions(const std::vector<char*>& args) {
  AutoplayArguments result;
  AutoplayOptions& o = result.options;
  bool runOption = false;  // an option of the run seen
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--autoplay") {
      o.enabled = true;
      continue;
    }
    if (arg != "--games" && arg != "--seed" && arg != "--trace" && arg != "--speed" && arg != "--preferences" &&
        arg != "--players" && arg != "--opponents" && arg != "--record") {
      result.rest.push_back(args[i]);
      continue;
    }
    runOption = true;
    // With {"rummy", "--games"}, i is 1 and i + 1 equals the size, so `args[++i]` would read past
    // the end.
    if (i + 1 == args.size()) {
      result.error = std::string(arg) + " needs a value";
      return result;
    }
    const std::string_view value = args[++i];
    bool good = true;
    if (arg == "--games") {
      good = ParseNumber(value, int32_t{1}, o.games);
    } else if (arg == "--seed") {
      // Parsed into a plain number because `o.seed` is optional; a given seed of 0 stays distinct
      // from no seed.
      uint64_t seed = 0;
      good = ParseNumber(value, uint64_t{0}, seed);
      o.seed = seed;
    } else if (arg == "--speed") {
      good = ParseSpeed(value, o.speed);
    } else if (arg == "--preferences") {
      good = !value.empty();
      o.preferencesFile = std::string(value);
    } else if (arg == "--players") {
      int32_t players = 0;
      good = ParseNumber(value, int32_t{2}, players, int32_t{4});
      o.players = players;
    } else if (arg == "--opponents") {
      using Opponents = GameConfigDialogController::Opponents;
      good = value == "classic" || value == "strong";
      // An unknown kind is stored as Classic here, but `good` is then false and the error below
      // ends the parsing.
      o.opponents = value == "strong" ? Opponents::Strong : Opponents::Classic;
    } else if (arg == "--record") {
      good = !value.empty();
      o.recordFolder = std::string(value);
    } else {
      // Only --trace is left here. A new option needs its name in the filter above and a branch of
      // its own, or its value would become the trace file's name.
      good = !value.empty();
      o.traceFile = std::string(value);
    }
    if (!good) {
      result.error = "bad value for " + std::string(arg) + ": '" + std::string(value) + "'";
      return result;
    }
  }
  // Checked after the loop so that the order is free: --games 3 --autoplay is good, --games 3
  // alone is an error.
  if (runOption && !o.enabled)
    result.error =
        "--games, --seed, --trace, --speed, --preferences, --players, --opponents and --record belong to --autoplay";
  return result;
}

}  // namespace rummy::autoplay
