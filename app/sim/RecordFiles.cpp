/*
 * Writes game records to files and replays them from files. ReplayRecords gathers the paths, then
 * reads, parses and replays one file after another, adding the games that have a winner to a
 * GamesSummary. A record that does not parse or replay is reported and counted while the run goes
 * on, whereas a file that cannot be read ends it at once with 2 and no summary line.
 */
#include "app/sim/RecordFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "app/sim/GamesSummary.h"
#include "app/sim/SearchLog.h"
#include "record/GameRecordJson.h"
#include "record/GameReplay.h"

namespace rummy::sim {

namespace fs = std::filesystem;

bool WriteRecordFile(const std::string& folder, const std::string& name, const record::GameRecord& record,
                     std::ostream& err) {
  // `error` does not decide the result; it merely adds a reason to the message. If the folder
  // could not be made, the stream fails to open and the flush below reports it.
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path file = fs::path(folder) / name;
  std::ofstream output(file, std::ios::binary);
  output << record::WriteRecord(record);
  // Output is buffered, so a full disk may show up no sooner than at this flush.
  if (!output.flush()) {
    err << "cannot write the record " << file.string() << (error ? ": " + error.message() : "") << "\n";
    return false;
  }
  return true;
}

namespace {

std::vector<fs::path> RecordFilesAt(const std::string& path, std::ostream& err) {
  std::error_code error;
  // A path that is no folder is returned unchecked, even if nothing is there; opening it in
  // ReplayRecords then fails.
  if (!fs::is_directory(path, error)) return {fs::path(path)};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(path, error)) {
    if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
  }
  if (error) err << "rummy-sim: cannot read the folder " << path << ": " << error.message() << "\n";
  // Directory order is unspecified; sorting makes messages come in the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

// Builds text such as "game 3 (seed 7), round 2, turn 5", with "?" for a record that has no game
// number.
std::string PlaceOf(const record::GameRecord& record, const record::ReplayResult& result) {
  std::ostringstream place;
  place << "game " << (record.game ? std::to_string(*record.game) : "?");
  if (record.seed) place << " (seed " << *record.seed << ")";
  place << ", round " << result.round << ", turn " << result.turn;
  return place.str();
}

}  // namespace

int ReplayRecords(const std::string& path, std::ostream& out, std::ostream& err) {
  const std::vector<fs::path> files = RecordFilesAt(path, err);
  if (files.empty()) {
    err << "rummy-sim: no record to replay at " << path << "\n";
    return 2;
  }
  // Must live until the last replay is done, since its destructor puts the previous log sink back.
  const SearchLog quiet;
  GamesSummary summary;
  std::set<uint64_t> seeds;
  int refused = 0;
  for (const fs::path& file : files) {
    std::ifstream input(file, std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    // An empty file passes this test, because the failure to copy anything is set on `text`, not
    // on `input`; ReadRecord then judges the empty text.
    if (!input) {
      err << "rummy-sim: cannot read the record " << file.string() << "\n";
      return 2;
    }
    const record::ReadResult read = record::ReadRecord(text.str());
    if (!read.record) {
      err << "rummy-sim: " << file.string() << " is no game record: " << read.error << "\n";
      ++refused;
      continue;
    }
    const record::ReplayResult result = record::ReplayRecord(*read.record);
    if (!result.ok) {
      err << "rummy-sim: " << file.string() << " does not replay: " << PlaceOf(*read.record, result) << ": "
          << result.reason << "\n";
      ++refused;
      continue;
    }
    if (read.record->seed) seeds.insert(*read.record->seed);
    // A record that replays without a winner is neither refused nor part of the summary.
    if (result.winner) summary.AddGame(result.rounds, result.totals, *result.winner);
  }
  // The seed is named when the replayed records that carry one share it: 7 and 7 print seed 7,
  // while 7 and 8 print none.
  out << summary.Line("replay", seeds.size() == 1 ? std::optional<uint64_t>(*seeds.begin()) : std::nullopt) << "\n";
  if (refused) err << "rummy-sim: " << refused << " of " << files.size() << " records refused\n";
  return refused ? 1 : 0;
}

}  // namespace rummy::sim
