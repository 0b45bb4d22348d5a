#include "app/autoplay/AutoplaySession.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/autoplay/Autoplay.h"
#include "app/sim/RecordFiles.h"
#include "app/sim/StateJson.h"
#include "core/Random.h"
#include "menus/scenes/GameRecordStore.h"
#include "record/GameRecordJson.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace rummy::autoplay {

namespace {

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// A folder of its own for each run (and each session of a test program).
std::string NewPreferencesFolder() {
  static int sessions = 0;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("rummy-autoplay-" + std::to_string(getpid()) + "-" + std::to_string(sessions++));
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace

AutoplaySession::AutoplaySession(AutoplayOptions options, std::ostream& out, std::ostream& err)
    : _options(std::move(options)), _out(out), _err(err), _seed(_options.seed.value_or(ClockSeed())) {
  zolb::core::SeedSource::Fix(_seed);
  // A fresh store: the run starts from the same preferences every time (no saved game, the
  // default settings), and the player's own saved game and records stay as they are. A store
  // named on the command line is kept, so that the run's records can be read afterwards.
  if (_options.preferencesFile) {
    engine::PlayerPrefs::UseFile(*_options.preferencesFile);
  } else {
    _preferencesFolder = NewPreferencesFolder();
    engine::PlayerPrefs::UseFile((std::filesystem::path(_preferencesFolder) / "prefs.sqlite3").string());
  }
  if (_options.speed) GameConfigDialogController::SetGameSpeed(*_options.speed);
  if (_options.players) GameConfigDialogController::SetNumberOfPlayers(*_options.players);
  if (_options.opponents) GameConfigDialogController::SetOpponents(*_options.opponents);
  if (_options.traceFile) {
    _trace = std::make_unique<std::ofstream>(*_options.traceFile);
    if (!*_trace) {
      _err << "rummy: cannot write the trace file " << *_options.traceFile << "\n";
      _ok = false;
    }
  }
}

AutoplaySession::~AutoplaySession() {
  if (_preferencesFolder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(_preferencesFolder, ignored);
}

void AutoplaySession::Start(engine::World& world) {
  auto& player = engine::SceneObject::Create("Autoplay");
  player.AddComponent<Autoplay>(*this);
  world.DontDestroyOnLoad(player);
}

void AutoplaySession::TraceState(const sim::TurnPlace& place, const core::GameState& state) {
  if (!_trace) return;
  nlohmann::ordered_json line;
  line["game"] = place.game;
  line["round"] = place.round;
  line["turn"] = place.turn;
  line["step"] = place.step;
  line["breaks_stall"] = place.breaksStall;
  line["state"] = sim::StateJson(state);
  *_trace << line.dump() << '\n';
}

void AutoplaySession::RecordRound(const core::GameState& game) {
  _summary.AddRound(game);
  if (game.IsGameClosed() && _options.recordFolder) WriteGameRecord();
}

// The record of the game just finished, the last of the store's finished records, with the
// run's seed and the game's number.
void AutoplaySession::WriteGameRecord() {
  const std::vector<std::string> finished = GameRecordStore::Finished();
  const record::ReadResult read = finished.empty() ? record::ReadResult{} : record::ReadRecord(finished.back());
  if (!read.record) {
    Fail("the game finished without its record", read.error);
    return;
  }
  record::GameRecord gameRecord = *read.record;
  gameRecord.seed = _seed;
  gameRecord.game = _summary.games() - 1;
  const std::string name = "autoplay-" + std::to_string(_seed) + "-" + std::to_string(*gameRecord.game) + ".jsonl";
  std::ostringstream why;
  if (!sim::WriteRecordFile(*_options.recordFolder, name, gameRecord, why)) Fail("the record is not written", why.str());
}

void AutoplaySession::Finish() {
  if (_trace && !_trace->flush()) {
    Fail("writing the trace file " + *_options.traceFile + " failed", "");
    return;
  }
  _outcome = Outcome::Finished;
  _out << _summary.Line("autoplay", _seed) << std::endl;
}

void AutoplaySession::Fail(const std::string& reason, const std::string& details) {
  if (over()) return;
  _outcome = Outcome::Failed;
  _err << "rummy: autoplay failed: " << reason << "\n" << details << std::flush;
}

int AutoplaySession::ExitCode(int frameLoopCode) const {
  if (frameLoopCode != 0) return frameLoopCode;
  switch (_outcome) {
    case Outcome::Finished:
      // The last frames (the menu closing, the program ending) may fail too.
      if (_log.exceptions() == 0) return 0;
      _err << "rummy: autoplay failed: an exception was logged after the last game: " << _log.firstException()
           << "\n";
      return 1;
    case Outcome::Failed: return 1;
    case Outcome::Running: break;
  }
  _err << "rummy: autoplay stopped after " << _summary.games() << " of " << _options.games << " games (seed " << _seed
       << ")\n";
  return 1;
}

}  // namespace rummy::autoplay
