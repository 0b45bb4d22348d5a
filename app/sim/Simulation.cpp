/*
 * Runs the simulator from its arguments to its exit code. SimMain answers help and version, parses
 * the rest and calls RunSimulation, which either replays records or plays the games one by one.
 * Hooks handed to PlayGame carry failures, states and records out while a game runs, and they
 * share local variables of RunSimulation such as the current seed. Each GameReport is printed at
 * once and added to a Summary. That becomes one JSON object at the end, which is either dumped as
 * it is or read back to print the table's closing text.
 */
#include "app/sim/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/sim/GameRunner.h"
#include "app/sim/RankReporter.h"
#include "app/sim/RecordFiles.h"
#include "core/CommandLine.h"
#include "app/sim/StateJson.h"
#include "app/sim/WinShare.h"
#include "record/GameRecordJson.h"

namespace rummy::sim {

using nlohmann::ordered_json;

namespace {

// Nearest-rank percentile of a sorted, non-empty list.
template <class T>
T Percentile(const std::vector<T>& sorted, double percent) {
  // The rank counts from 1 and is rounded up: of 10 values the median is the 5th, at index 4, and
  // p99 is ceil(9.9) = 10, the largest. The clamp keeps the rank within the list.
  const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Gathers raw values over all games and leaves sorting and percentiles to SummaryJson. The times
// are kept twice, once together and once split by the kind of opponent.
struct Summary {
  int32_t games = 0;
  int32_t turns = 0;
  std::vector<double> turnMs;
  std::vector<double> strongTurnMs;
  std::vector<double> classicTurnMs;
  std::vector<double> strongTurnCpuMs;
  std::vector<double> classicTurnCpuMs;
  std::vector<int32_t> seatWins;
  int32_t gamesWithStrongSeats = 0;
  int32_t strongWins = 0;
  std::vector<int32_t> statesPerTurn;
  std::vector<int64_t> classicTurnCopies;
  int32_t abortedTurns = 0;
  int32_t clockGuardTurns = 0;
  int32_t stalledGames = 0;
  int32_t deadRounds = 0;
  int32_t invariantFailures = 0;

  // Adds one game, stalled or not. `strongTurns` and `turnCpuMs` must be at least as long as
  // `turnMs`, because one index reads all three.
  void Add(const GameReport& game) {
    ++games;
    turns += game.turns;
    turnMs.insert(turnMs.end(), game.turnMs.begin(), game.turnMs.end());
    for (std::size_t t = 0; t < game.turnMs.size(); ++t) {
      (game.strongTurns[t] ? strongTurnMs : classicTurnMs).push_back(game.turnMs[t]);
      (game.strongTurns[t] ? strongTurnCpuMs : classicTurnCpuMs).push_back(game.turnCpuMs[t]);
    }
    // Grows the list to the number of seats and never shrinks it, so seats without a win still
    // show up with 0. The winner must be below `players`, or the next line would write past the
    // end.
    seatWins.resize(std::max(seatWins.size(), static_cast<std::size_t>(game.players)));
    if (game.winner) ++seatWins[static_cast<std::size_t>(*game.winner)];
    // Games without a strong seat stay out of this count, which is what the strong share is
    // divided by. With 10 games, 4 of them with a strong seat, and 1 strong win, the share is 1 of
    // 4.
    if (!game.strongSeats.empty()) {
      ++gamesWithStrongSeats;
      const auto& seats = game.strongSeats;
      if (game.winner && std::find(seats.begin(), seats.end(), *game.winner) != seats.end()) ++strongWins;
    }
    statesPerTurn.insert(statesPerTurn.end(), game.statesPerTurn.begin(), game.statesPerTurn.end());
    classicTurnCopies.insert(classicTurnCopies.end(), game.classicTurnCopies.begin(), game.classicTurnCopies.end());
    abortedTurns += game.abortedTurns;
    clockGuardTurns += game.clockGuardTurns;
    stalledGames += game.stalled ? 1 : 0;
    deadRounds += game.deadRounds;
    invariantFailures += game.invariantFailures;
  }
};

// An ordered_json keeps its keys in the order they are set, so moving a line here changes the
// printed line. A game without a winner gets null, so the key is present in either case.
ordered_json GameJson(const GameReport& game) {
  ordered_json line;
  line["game"] = game.game;
  line["seed"] = game.seed;
  line["players"] = game.players;
  line["rounds"] = game.rounds;
  line["totals"] = game.totals;
  line["winner"] = game.winner ? ordered_json(*game.winner) : ordered_json(nullptr);
  line["turns"] = game.turns;
  line["stalled"] = game.stalled;
  line["dead_rounds"] = game.deadRounds;
  line["strong_seats"] = game.strongSeats;
  return line;
}

// Takes its list by value in order to sort a copy. An empty list gives zeros, since Percentile,
// front and back need at least one value.
ordered_json TimesJson(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const bool any = !ms.empty();
  return {{"min", any ? ms.front() : 0.0},
          {"median", any ? Percentile(ms, 50) : 0.0},
          {"p99", any ? Percentile(ms, 99) : 0.0},
          {"max", any ? ms.back() : 0.0}};
}

ordered_json ShareJson(const WinShare& share) {
  // Pairs that begin with a string make an object, while the two plain numbers of `ci95` make an
  // array, low before high.
  return {{"wins", share.wins}, {"games", share.games}, {"share", share.share}, {"ci95", {share.low, share.high}}};
}

// Works on a copy of the summary, so the sorting here does not reach the caller's lists.
ordered_json SummaryJson(Summary summary) {
  std::sort(summary.statesPerTurn.begin(), summary.statesPerTurn.end());
  const bool any = !summary.turnMs.empty();
  ordered_json line;
  line["summary"] = true;
  line["games"] = summary.games;
  line["turns"] = summary.turns;
  line["turn_ms"] = TimesJson(summary.turnMs);
  // Whether there are states is judged by `turnMs`, so the two lists must be filled together: a
  // turn with a time but no state count would have Percentile read an empty list.
  line["states_per_turn"] = {{"median", any ? Percentile(summary.statesPerTurn, 50) : 0},
                             {"max", any ? summary.statesPerTurn.back() : 0}};
  line["aborted_turns"] = summary.abortedTurns;
  line["stalled_games"] = summary.stalledGames;
  line["invariant_failures"] = summary.invariantFailures;
  line["dead_rounds"] = summary.deadRounds;
  line["turn_ms_classic"] = TimesJson(summary.classicTurnMs);
  line["turn_ms_strong"] = TimesJson(summary.strongTurnMs);
  line["turn_cpu_ms_classic"] = TimesJson(summary.classicTurnCpuMs);
  line["turn_cpu_ms_strong"] = TimesJson(summary.strongTurnCpuMs);
  ordered_json seats = ordered_json::array();
  for (std::size_t seat = 0; seat < summary.seatWins.size(); ++seat) {
    // A seat's wins are set against all games, stalled ones included, so the seats' wins can add
    // up to less than the number of games.
    ordered_json entry = ShareJson(WinShareOf(summary.seatWins[seat], summary.games));
    entry["seat"] = seat;
    seats.push_back(entry);
  }
  line["seat_wins"] = seats;
  line["strong_wins"] = ShareJson(WinShareOf(summary.strongWins, summary.gamesWithStrongSeats));
  std::sort(summary.classicTurnCopies.begin(), summary.classicTurnCopies.end());
  const auto& copies = summary.classicTurnCopies;
  line["copies_per_classic_turn"] = {{"median", copies.empty() ? 0 : Percentile(copies, 50)},
                                     {"p99", copies.empty() ? 0 : Percentile(copies, 99)},
                                     {"max", copies.empty() ? 0 : copies.back()}};
  line["clock_guard_turns"] = summary.clockGuardTurns;
  return line;
}

// The widths must match those in WriteTableRow. 22 leaves room for the 20 digits that a 64-bit
// seed can have, plus a gap.
void WriteTableHeader(std::ostream& out) {
  out << std::left << std::setw(6) << "game" << std::setw(22) << "seed" << std::setw(8) << "rounds"
      << std::setw(7) << "turns" << std::setw(9) << "winner" << "totals\n";
}

void WriteTableRow(std::ostream& out, const GameReport& game) {
  // setw holds for the next item alone and must be repeated, whereas std::left stays set on the
  // stream.
  out << std::left << std::setw(6) << game.game << std::setw(22) << game.seed << std::setw(8) << game.rounds
      << std::setw(7) << game.turns << std::setw(9) << (game.winner ? std::to_string(*game.winner) : "stalled");
  for (std::size_t p = 0; p < game.totals.size(); ++p) out << (p ? " " : "") << game.totals[p];
  out << '\n';
}

// Takes its numbers from the JSON summary, so both output forms show the same values. A key read
// here must exist in `s`, because [] on a const object does not add a missing one.
void WriteTableSummary(std::ostream& out, const ordered_json& s) {
  const auto& ms = s["turn_ms"];
  // The precision applies to plain doubles, hence the get<double>() calls below; a JSON value
  // writes itself and pays no heed to it. Counts can therefore be streamed as they are.
  out << std::fixed << std::setprecision(3) << "\n"
      << s["games"] << " games, " << s["turns"] << " computer turns\n"
      << "turn time (ms): min " << ms["min"].get<double>() << ", median " << ms["median"].get<double>()
      << ", p99 " << ms["p99"].get<double>() << ", max " << ms["max"].get<double>() << "\n"
      << "states per turn: median " << s["states_per_turn"]["median"] << ", max " << s["states_per_turn"]["max"]
      << "\n"
      << "aborted turns " << s["aborted_turns"] << ", stalled games " << s["stalled_games"]
      << ", invariant failures " << s["invariant_failures"] << "\n"
      << "turns stopped by the clock guard " << s["clock_guard_turns"] << "; states copied per classic turn: median " << s["copies_per_classic_turn"]["median"] << ", p99 "
      << s["copies_per_classic_turn"]["p99"] << ", max " << s["copies_per_classic_turn"]["max"] << "\n"
      << "rounds ended at the dead end (an empty table and one-card hands): " << s["dead_rounds"] << "\n";
  // The names are joined to the key prefixes, so they must match the endings used in SummaryJson,
  // as in "turn_cpu_ms_strong".
  for (const char* strategy : {"classic", "strong"}) {
    const auto& times = s[std::string("turn_ms_") + strategy];
    const auto& cpu = s[std::string("turn_cpu_ms_") + strategy];
    out << "turn time of the " << strategy << " opponent (ms): median " << times["median"].get<double>() << ", p99 "
        << times["p99"].get<double>() << ", max " << times["max"].get<double>() << "; processor time: p99 "
        << cpu["p99"].get<double>() << ", max " << cpu["max"].get<double>() << "\n";
  }
  // Uses a stream of its own so that its one decimal does not change the precision of `out`. 5
  // wins in 20 games begin as "5 of 20 games (25.0 %".
  const auto shareText = [](const ordered_json& share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << share["wins"] << " of " << share["games"] << " games ("
         << 100 * share["share"].get<double>() << " %, 95 % interval " << 100 * share["ci95"][0].get<double>()
         << " to " << 100 * share["ci95"][1].get<double>() << " %)";
    return text.str();
  };
  for (const auto& seat : s["seat_wins"]) out << "seat " << seat["seat"] << " won " << shareText(seat) << "\n";
  out << "strong seats won " << shareText(s["strong_wins"]) << "\n";
  // The key is there just for runs with --report, so it has to be tested before it is read.
  if (s.contains("reported")) {
    const auto& reported = s["reported"];
    out << "reported as installation " << reported["client"] << ": " << reported["accepted"] << " accepted, "
        << reported["refused"] << " refused; its points on the server " << reported["server_points"]
        << ", the sum of its accepted games " << reported["games_points"] << "\n";
  }
}

ordered_json ReportedJson(const RankReporter& reporter) {
  const ReportCounts& counts = reporter.counts();
  return {{"client", reporter.client()},
          {"accepted", counts.accepted},
          {"refused", counts.refused},
          {"server_points", counts.serverPoints},
          {"games_points", counts.gamesPoints}};
}

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

// Returns 0 for a good run, 1 when the run finished but something in it failed, and 2 when it
// could not start or had to stop. A replay returns before the rest is set up, so the other options
// have no effect on it.
int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress) {
  if (options.replayPath) return ReplayRecords(*options.replayPath, out, err);
  std::unique_ptr<std::ofstream> trace;
  if (options.traceFile) {
    trace = std::make_unique<std::ofstream>(*options.traceFile);
    if (!*trace) {
      err << "rummy-sim: cannot write the trace file " << *options.traceFile << "\n";
      return 2;
    }
  }
  const uint64_t runSeed = options.seed.value_or(ClockSeed());

  GameHooks hooks;
  // The hooks hold this by reference and read it while a game is played, so the loop must set it
  // before PlayGame.
  uint64_t gameSeed = runSeed;
  hooks.onFailure = [&](const TurnPlace& place, const std::string& problem) {
    err << "rummy-sim: invariant failure in game " << place.game << " (replay: --seed " << gameSeed
        << " --games 1 --players " << options.players << "), round " << place.round << ", turn " << place.turn
        << ", step " << place.step << ": " << problem << "\n";
  };
  if (trace) {
    hooks.onState = [&](const TurnPlace& place, const core::GameState& state) {
      ordered_json line;
      line["game"] = place.game;
      line["round"] = place.round;
      line["turn"] = place.turn;
      line["step"] = place.step;
      line["breaks_stall"] = place.breaksStall;
      line["state"] = StateJson(state);
      *trace << line.dump() << '\n';
    };
  }

  // A record that cannot be written does not stop the games; the flag turns the exit code to 1 at
  // the end.
  bool recordsWritten = true;
  if (options.recordFolder) {
    hooks.onRecord = [&](const record::GameRecord& record) {
      // The name comes from the game's seed, not its number: with --seed 7, game 3 goes to
      // game-10.jsonl.
      const std::string name = "game-" + std::to_string(gameSeed) + ".jsonl";
      if (!WriteRecordFile(*options.recordFolder, name, record, err)) recordsWritten = false;
    };
  }

  std::optional<RankReporter> reporter;
  std::string finishedRecord;
  if (options.reportUrl) {
    HttpUrl url;
    std::string error;
    if (!ParseHttpUrl(*options.reportUrl, url)) error = "not a URL of a rank server: " + *options.reportUrl;
    // A bad URL skips the start, and a failed start empties `reporter` again, so the one test
    // below covers both cases with the reason in `error`.
    if (error.empty() && !reporter.emplace(url).Start(error)) reporter.reset();
    if (!reporter) {
      err << "rummy-sim: " << error << "\n";
      return 2;
    }
    // The earlier hook is copied because the assignment below replaces it; called through `hooks`,
    // the new one would call itself. The lambda keeps its own copy, as this variable ends with the
    // block. With --record and --report together, the file is written first and the text kept
    // afterwards.
    const auto recordHook = hooks.onRecord;
    hooks.onRecord = [&finishedRecord, recordHook](const record::GameRecord& record) {
      if (recordHook) recordHook(record);
      // A record without an end leaves an empty text, so that the record of the game before is not
      // kept in its place.
      finishedRecord = record.end ? record::WriteRecord(record) : std::string();
    };
  }

  Summary summary;
  if (!options.json) WriteTableHeader(out);
  for (int32_t game = 0; game < options.games; ++game) {
    // Game i gets seed S + i, so with --seed 7 game 3 is played with 10. The sum is unsigned and
    // wraps past the largest value instead of overflowing.
    gameSeed = runSeed + static_cast<uint64_t>(game);
    std::optional<uint64_t> deal;
    if (reporter) {
      std::string error;
      deal = reporter->NextDeal(error);
      // Without a deal the run stops with 2 at once, and no summary is printed for the games
      // already played.
      if (!deal) {
        err << "rummy-sim: " << error << "\n";
        return 2;
      }
    }
    const GameReport report = PlayGame(game, gameSeed, options, hooks, deal);
    // Comes after PlayGame, during which the hook fills `finishedRecord`. The first total is seat
    // 0's, the seat whose points are reported.
    if (reporter) reporter->Send(game, finishedRecord, report.totals.empty() ? 0 : report.totals.front());
    summary.Add(report);
    // The carriage return goes back to the start of the line, so each game overwrites the count
    // before it; the flush is needed because no line end follows.
    if (progress) err << "\rgame " << game + 1 << " of " << options.games << std::flush;
    if (options.json) {
      out << GameJson(report).dump() << '\n';
    } else {
      WriteTableRow(out, report);
    }
  }
  if (progress) err << "\r\033[K" << std::flush;  // the progress line makes way for the summary

  ordered_json summaryLine = SummaryJson(summary);
  // Added after the last Send, when the counts are final, and before the printing, which looks for
  // this key.
  if (reporter) summaryLine["reported"] = ReportedJson(*reporter);
  if (options.json) {
    out << summaryLine.dump() << '\n';
  } else {
    WriteTableSummary(out, summaryLine);
  }
  if (reporter) {
    for (const std::string& refusal : reporter->counts().refusals) err << "rummy-sim: refused, " << refusal << "\n";
    const ReportCounts& counts = reporter->counts();
    // Accepted games alone are not enough: the server's last points must also equal the sum kept
    // here. This returns before the trace and record checks, so a trace that fails to write gets
    // no message then.
    if (counts.refused > 0 || counts.serverPoints != counts.gamesPoints) return 1;
  }
  // Earlier writes to the trace are not checked one by one; a stream that failed stays failed, so
  // this flush shows it.
  if (trace && !trace->flush()) {
    err << "rummy-sim: writing the trace file " << *options.traceFile << " failed\n";
    return 1;
  }
  if (!recordsWritten) return 1;
  return summary.invariantFailures > 0 ? 1 : 0;
}

int SimMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, bool progress) {
  const std::vector<std::string> arguments = zolb::core::GnuArguments(args);
  // Asked before the parsing, so that help is shown even beside a wrong option. --version has to
  // come first as well, because ParseSimOptions does not know it.
  if (zolb::core::HasOption(arguments, "--help")) {
    out << kSimUsage;
    return 0;
  }
  if (zolb::core::HasOption(arguments, "--version")) {
    zolb::core::WriteVersion(out, "rummy-sim");
    return 0;
  }
  // The views point into `arguments`, which must outlive them; the parsed options hold strings of
  // their own.
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  const ParsedOptions parsed = ParseSimOptions(views);
  if (!parsed.error.empty()) {
    zolb::core::WriteUsageError(err, "rummy-sim", parsed.error);
    return zolb::core::kUsageExitCode;
  }
  return RunSimulation(parsed.options, out, err, progress);
}

}  // namespace rummy::sim
