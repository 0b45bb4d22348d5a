// Game records as files: one JSON lines file a game in a folder (rummy-sim --record, rummy
// --autoplay --record), and the replay of a file or of every record in a folder
// (rummy-sim --replay).
#pragma once

#include <ostream>
#include <string>

#include "record/GameRecord.h"

namespace rummy::sim {

// Writes `record` to `folder`/`name`, making the folder when it is missing; false, with the
// reason on `err`, when it cannot be written.
bool WriteRecordFile(const std::string& folder, const std::string& name, const record::GameRecord& record,
                     std::ostream& err);

// Replays the record in the file `path`, or every *.jsonl file in the folder `path` by name,
// and prints the summary line of the games replayed. Exit code 0 when every record replayed,
// 1 when one did not (each named on `err` with its game, round, turn and reason), 2 when
// `path` cannot be read.
int ReplayRecords(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace rummy::sim
