// One autoplay run from the program's start to its end: the fixed seed, a preference store of
// its own, the log watch, the trace file, the results of the rounds and games played, and the
// outcome (the summary line and exit code 0, or the report of a failure and exit code 1).
// It lives across the whole frame loop; the Autoplay behaviour does the playing.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/LogWatch.h"
#include "app/sim/GameRunner.h"
#include "app/sim/GamesSummary.h"
#include "rules/GameState.h"

namespace engine {
class World;
}

namespace rummy::autoplay {

class AutoplaySession {
 public:
  // Fixes the seed and opens the preference store and the trace file; to be made before the
  // application reads any preference or makes any random generator.
  AutoplaySession(AutoplayOptions options, std::ostream& out, std::ostream& err);
  ~AutoplaySession();
  AutoplaySession(const AutoplaySession&) = delete;
  AutoplaySession& operator=(const AutoplaySession&) = delete;

  // False when the trace file cannot be written; the reason is on the error stream.
  bool ok() const { return _ok; }
  // Puts the player into the world: an object that survives every scene change.
  void Start(engine::World& world);
  // The program's exit code once the frame loop has returned `frameLoopCode`.
  int ExitCode(int frameLoopCode) const;

  const AutoplayOptions& options() const { return _options; }
  uint64_t seed() const { return _seed; }
  const LogWatch& log() const { return _log; }
  int32_t gamesPlayed() const { return _summary.games(); }
  bool over() const { return _outcome != Outcome::Running; }

  void TraceState(const sim::TurnPlace& place, const core::GameState& state);
  // A finished round as the round end hands it to the game summary (the next round dealt).
  void RecordRound(const core::GameState& game);
  // The last game is over: the summary line; exit code 0.
  void Finish();
  // The run cannot go on: the reason and what it saw; exit code 1.
  void Fail(const std::string& reason, const std::string& details);

 private:
  enum class Outcome { Running, Finished, Failed };

  void WriteGameRecord();

  AutoplayOptions _options;
  std::ostream& _out;
  std::ostream& _err;
  uint64_t _seed = 0;
  std::string _preferencesFolder;
  LogWatch _log;
  std::unique_ptr<std::ofstream> _trace;
  bool _ok = true;
  Outcome _outcome = Outcome::Running;
  sim::GamesSummary _summary;
};

}  // namespace rummy::autoplay
