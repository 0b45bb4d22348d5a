// rummy-rank-seed: fills a ranking with installations for the benchmark (bench/rank_server.sh).
#include <chrono>
#include <cstdio>
#include <iostream>

#include "core/CommandLine.h"
#include "server/Options.h"
#include "server/RedisStore.h"
#include "server/SqliteStore.h"

using namespace rummy::rank;

// Exits with 0 when the ranking is filled or only text was asked for, 1 when seeding throws, and
// the usage code for a bad command line, which is found before a store is touched.
int main(int argc, char** argv) {
  SeedCommand command;
  const std::vector<std::string> arguments = zolb::core::GnuArguments(argc, argv);
  if (zolb::core::HasOption(arguments, "--help")) {
    std::cout << SEED_USAGE;
    return 0;
  }
  if (zolb::core::HasOption(arguments, "--version")) {
    zolb::core::WriteVersion(std::cout, "rummy-rank-seed");
    return 0;
  }
  try {
    command = ParseSeedCommand(arguments);
  } catch (const std::invalid_argument& e) {
    zolb::core::WriteUsageError(std::cerr, "rummy-rank-seed", e.what());
    return zolb::core::kUsageExitCode;
  }
  // Started after parsing, so the time printed covers the seeding alone.
  const auto started = std::chrono::steady_clock::now();
  std::string where;
  try {
    if (command.store.redis) {
      RedisStore::Seed(command.store.redisAddress, command.count, command.seed, command.maxPoints);
      where = "Redis at " + command.store.redisAddress.host + ":" + std::to_string(command.store.redisAddress.port);
    } else {
      where = command.store.db.empty() ? SqliteStore::DefaultPath() : command.store.db;
      // The path is settled before the call because it is both the database to fill and the name
      // printed at the end; for Redis the text serves only the printed line.
      SqliteStore::Seed(where, command.count, command.seed, command.maxPoints);
    }
  } catch (const std::exception& e) {
    std::cerr << "rummy-rank-seed: " << e.what() << "\n";
    return 1;
  }
  // The cast gives %lld exactly the type it expects, whatever integer type the count has.
  std::printf("rummy-rank-seed: %lld installations into %s in %.2f s\n", static_cast<long long>(command.count),
              where.c_str(), std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  return 0;
}
