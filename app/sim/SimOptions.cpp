/*
 * Turns the arguments of rummy-sim into a SimOptions, or into the text of the first error found.
 * ParseSimOptions walks the arguments once, taking a name and its value as two separate entries,
 * and hands numbers and seat lists to the two helpers. What depends on more than one option is
 * checked after the walk, so the options may come in any order. StrongSeatsOf is asked later, once
 * for a given game, and settles whether the fixed seats or the rotating one apply.
 */
#include "app/sim/SimOptions.h"

#include <charconv>
#include <limits>
#include <string>

namespace rummy::sim {

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// is otherwise local to its file, and SimMain could not link to it. Keep the ranges and defaults
// named here in step with ParseSimOptions and the initial values in SimOptions, as nothing ties
// them together.
const std::string_view kSimUsage =
    "Usage: rummy-sim [OPTION]...\n"
    "Plays whole games in which every seat is a computer player, without a window.\n"
    "\n"
    "  --games=N        games to play (default 1)\n"
    "  --players=P      players per game, 2 to 4 (default 4)\n"
    "  --seed=S         seed of the run; game i is played with seed S + i, so\n"
    "                   --seed S+i --games 1 replays it alone (default: from the clock)\n"
    "  --json           one JSON line per game and a summary line\n"
    "  --trace=FILE     every state of every computer turn, one JSON line each\n"
    "  --max-turns=T    a round without a winner after T turns stops its game as stalled\n"
    "                   (default 1000)\n"
    "  --strong=SEATS   the seats that the strong opponent plays, as the table numbers them\n"
    "                   (0 to P-1, comma separated: --strong 1 or --strong 1,3); the others\n"
    "                   play the classic search (default: every seat classic)\n"
    "  --strong=rotate  one strong seat that moves round the table: seat i mod P in game i\n"
    "  --record=DIR     write the record of each game to DIR/game-SEED.jsonl\n"
    "  --replay=PATH    replay a record, or every *.jsonl record in the folder PATH, with\n"
    "                   the rules and the computer players, and print the summary line that\n"
    "                   autoplay prints; a record that does not replay is named with its\n"
    "                   game, round, turn and reason, and the exit code is 1\n"
    "  --report=URL     report each game to the rank server at URL (http://HOST:PORT/BASE)\n"
    "                   as the game does: one new installation plays seat 0 of every game,\n"
    "                   with deals the server hands out, and sends each record with its\n"
    "                   proof; prints how many the server accepted and refused, and the\n"
    "                   exit code is 1 unless it accepted all and its points are their sum\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "A value follows its option after \"=\" or as the next argument: --games=20 or --games 20.\n"
    "No environment variables are read; only --replay reads files, only --trace and --record\n"
    "write them, only --report uses the network.\n";

namespace {

// T is deduced from the bounds and `value` together, so they must have one type; that is why the
// seed's lower bound is written uint64_t{0}.
template <class T>
bool ParseNumber(std::string_view text, T min, T max, T& value) {
  T parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be a number within the bounds: "20x", "" and a number too large for T
  // fail, and `value` then keeps what it had.
  if (error != std::errc{} || end != text.data() + text.size() || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

// "1,3": distinct seat numbers from 0, in any order.
bool ParseSeats(std::string_view text, std::vector<int32_t>& seats) {
  // A later --strong replaces the seats of an earlier one instead of adding to them.
  seats.clear();
  while (true) {
    const std::size_t comma = text.find(',');
    int32_t seat = 0;
    // Without a comma, substr takes all that is left. For "1,3" the loop reads 1, cuts the text to
    // "3", reads 3 and ends; "1," fails because the rest is empty. The bound 3 is the highest seat
    // of the largest table, and the real number of players is compared later.
    if (!ParseNumber(text.substr(0, comma), 0, 3, seat)) return false;
    for (int32_t known : seats) {
      if (known == seat) return false;
    }
    seats.push_back(seat);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

std::vector<int32_t> SimOptions::StrongSeatsOf(int32_t game) const {
  // With 4 players, game 5 gives seat 1. Rotation wins over a list that an earlier --strong left
  // behind. `game` counts from 0 and `players` must not be 0, which the parser's range of 2 to 4
  // ensures.
  if (strongRotates) return {game % players};
  return strongSeats;
}

// On an error the options are filled just up to the bad argument, so callers must look at `error`
// before using them. An option given twice takes its last value.
ParsedOptions ParseSimOptions(std::span<const std::string_view> args) {
  ParsedOptions result;
  SimOptions& o = result.options;
  constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--json") {
      o.json = true;
      continue;
    }
    if (arg == "--help") {
      o.help = true;
      continue;
    }
    // Names are compared whole, so "--games=20" as one argument is unknown here and has to be
    // split beforehand. A new option with a value must be added to this list as well as to the
    // chain below.
    const bool takesValue =
        arg == "--games" || arg == "--players" || arg == "--seed" || arg == "--trace" || arg == "--max-turns" ||
        arg == "--strong" || arg == "--record" || arg == "--replay" || arg == "--report";
    if (!takesValue) {
      result.error = "unknown option " + std::string(arg);
      return result;
    }
    if (i + 1 == args.size()) {
      result.error = std::string(arg) + " needs a value";
      return result;
    }
    // The next argument is taken as the value whatever it looks like, and the index moves past it
    // so that it is not read as an option.
    const std::string_view value = args[++i];
    bool good = true;
    std::string_view expected = "a number from 1";
    if (arg == "--games") {
      good = ParseNumber(value, 1, kMaxInt, o.games);
    } else if (arg == "--players") {
      good = ParseNumber(value, 2, 4, o.players);
      expected = "2 to 4";
    } else if (arg == "--max-turns") {
      good = ParseNumber(value, 1, kMaxInt, o.maxTurns);
    } else if (arg == "--seed") {
      uint64_t seed = 0;
      good = ParseNumber(value, uint64_t{0}, std::numeric_limits<uint64_t>::max(), seed);
      o.seed = seed;
      expected = "a number from 0";
    } else if (arg == "--strong") {
      // Set on each --strong, so that a later list of seats switches the rotation off again.
      o.strongRotates = value == "rotate";
      good = o.strongRotates || ParseSeats(value, o.strongSeats);
      expected = "seats from 0, comma separated, or rotate";
    } else if (arg == "--report") {
      o.reportUrl = std::string(value);
      // Just the scheme is tested at this point; host and port are parsed by ParseHttpUrl when the
      // run starts.
      good = value.starts_with("http://");
      expected = "a URL of a rank server, http://HOST:PORT/BASE";
    } else {
      good = !value.empty();
      // The reference picks the option to fill. --replay is what remains after --trace and
      // --record, so a further option with a value needs its own branch above.
      std::optional<std::string>& path = arg == "--trace" ? o.traceFile : arg == "--record" ? o.recordFolder : o.replayPath;
      path = std::string(value);
      expected = arg == "--trace" ? "a file name" : arg == "--record" ? "a folder" : "a file or folder";
    }
    if (!good) {
      result.error = "bad value for " + std::string(arg) + ": '" + std::string(value) + "' (" +
                     std::string(expected) + ")";
      return result;
    }
  }
  // This waits for the end because --players may follow --strong: "--strong 3 --players 2" is an
  // error, though 3 was good while the default of 4 players held.
  for (int32_t seat : o.strongSeats) {
    if (seat >= o.players) {
      result.error = "--strong names seat " + std::to_string(seat) + ", but the seats of " +
                     std::to_string(o.players) + " players are 0 to " + std::to_string(o.players - 1);
      return result;
    }
  }
  return result;
}

}  // namespace rummy::sim
