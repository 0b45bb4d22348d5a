// The processor time of replaying game records, as the rank server replays every game it is
// sent: each record of a folder (every *.jsonl, by name) or a single file is read and then
// replayed with the rules and the computer players, and the processor time of the replay alone
// and of reading and replaying together is measured per game.
//
// usage: replay_times PATH     (records from rummy-sim --record DIR or rummy --autoplay --record DIR)
// Prints the games, the refused ones and min, median, p99, max and mean of both times in ms;
// exit 1 when a record does not replay, 2 when PATH holds no record.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "record/GameRecordJson.h"
#include "record/GameReplay.h"

namespace {

namespace fs = std::filesystem;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::vector<fs::path> RecordFiles(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(path)) {
    if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Nearest rank, as rummy-sim's summary gives its percentiles.
double Percentile(const std::vector<double>& sorted, double percent) {
  const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void PrintTimes(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  std::printf("%s (ms): min %.3f, median %.3f, p99 %.3f, max %.3f, mean %.3f\n", what, ms.front(),
              Percentile(ms, 50), Percentile(ms, 99), ms.back(), mean);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: replay_times PATH\n");
    return 2;
  }
  zolb::core::Log::SetSink([](zolb::core::LogLevel, std::string_view) {});  // a line a computer turn
  std::error_code error;
  if (!fs::exists(argv[1], error)) {
    std::fprintf(stderr, "replay_times: no record at %s\n", argv[1]);
    return 2;
  }
  std::vector<double> replayMs;
  std::vector<double> readAndReplayMs;
  int refused = 0;
  for (const fs::path& file : RecordFiles(argv[1])) {
    std::ifstream input(file, std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    const double start = ThreadCpuMs();
    const rummy::record::ReadResult read = rummy::record::ReadRecord(text.str());
    const double parsed = ThreadCpuMs();
    const rummy::record::ReplayResult result =
        read.record ? rummy::record::ReplayRecord(*read.record) : rummy::record::ReplayResult{};
    const double end = ThreadCpuMs();
    if (!result.ok) {
      std::fprintf(stderr, "replay_times: %s does not replay: %s\n", file.string().c_str(),
                   read.record ? result.reason.c_str() : read.error.c_str());
      ++refused;
      continue;
    }
    replayMs.push_back(end - parsed);
    readAndReplayMs.push_back(end - start);
  }
  if (replayMs.empty()) {
    std::fprintf(stderr, "replay_times: no record replayed at %s\n", argv[1]);
    return 2;
  }
  std::printf("%zu games replayed, %d refused\n", replayMs.size(), refused);
  PrintTimes("processor time of a replay", replayMs);
  PrintTimes("processor time of reading and replaying a record", readAndReplayMs);
  return refused ? 1 : 0;
}
