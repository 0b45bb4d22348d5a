// The goal that a device cannot bend a ranked game: against the rank server at URL, one new
// installation plays N games with the deals the server hands out and sends each one three
// times forged (one computer move changed, seat 0's total raised by one, a deal the server did
// not hand out) and once as it was played. Prints how many of each the server refused and
// accepted, and whether the installation's points are the sum of its genuine games.
//
//   rank_forgeries URL N      (start the server with --reports-per-minute 0 for a quick run)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sim/GameRunner.h"
#include "app/sim/RankReporter.h"
#include "record/GameRecordJson.h"

using namespace rummy;

namespace {

struct Played {
  record::GameRecord record;
  int32_t points = 0;
};

Played Play(int32_t game, uint64_t deal) {
  sim::SimOptions options;
  Played played;
  sim::GameHooks hooks;
  hooks.onRecord = [&played](const record::GameRecord& r) { played.record = r; };
  played.points = sim::PlayGame(game, 90000 + static_cast<uint64_t>(game), options, hooks, deal).totals.front();
  return played;
}

}  // namespace

int main(int argc, char** argv) {
  sim::HttpUrl url;
  if (argc != 3 || !sim::ParseHttpUrl(argv[1], url) || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: rank_forgeries URL N\n");
    return 2;
  }
  const int games = std::atoi(argv[2]);
  sim::RankReporter reporter(url);
  std::string error;
  if (!reporter.Start(error)) {
    std::fprintf(stderr, "rank_forgeries: %s\n", error.c_str());
    return 2;
  }
  const char* kinds[] = {"one move changed", "a total raised by one", "a deal not handed out"};
  int refused[3] = {0, 0, 0};
  for (int game = 0; game < games; ++game) {
    const std::optional<uint64_t> deal = reporter.NextDeal(error);
    if (!deal) {
      std::fprintf(stderr, "rank_forgeries: %s\n", error.c_str());
      return 2;
    }
    const Played played = Play(game, *deal);
    record::GameRecord moved = played.record, raised = played.record;
    moved.turns[moved.turns.size() / 2].steps.back().move.cardId += 1;
    raised.end->totals[0] += 1;
    const std::string forged[] = {record::WriteRecord(moved), record::WriteRecord(raised),
                                  record::WriteRecord(Play(game, *deal ^ 0x5a5a5a5a5a5a5a5aULL).record)};
    for (int kind = 0; kind < 3; ++kind) {
      const int before = reporter.counts().refused;
      reporter.Send(game, forged[kind], played.points);
      refused[kind] += reporter.counts().refused - before;
    }
    reporter.Send(game, record::WriteRecord(played.record), played.points);
  }
  const sim::ReportCounts& counts = reporter.counts();
  for (int kind = 0; kind < 3; ++kind) std::printf("rank-forgeries: %s: %d of %d refused\n", kinds[kind], refused[kind], games);
  std::printf("rank-forgeries: genuine games: %d of %d accepted; the installation's points %lld, the sum of its games %lld\n",
              counts.accepted, games, static_cast<long long>(counts.serverPoints),
              static_cast<long long>(counts.gamesPoints));
  const bool held = refused[0] == games && refused[1] == games && refused[2] == games && counts.accepted == games &&
                    counts.serverPoints == counts.gamesPoints;
  return held ? 0 : 1;
}
