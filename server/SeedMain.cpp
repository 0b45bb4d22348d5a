// rummy-rank-seed: fills a ranking with installations for the benchmark (bench/rank_server.sh).
#include <chrono>
#include <cstdio>
#include <iostream>

#include "server/Options.h"
#include "server/RedisStore.h"
#include "server/SqliteStore.h"

using namespace rummy::rank;

int main(int argc, char** argv) {
  SeedCommand command;
  try {
    command = ParseSeedCommand(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "rummy-rank-seed: " << e.what() << "\n" << SEED_USAGE;
    return 2;
  }
  if (command.help) {
    std::cout << SEED_USAGE;
    return 0;
  }
  const auto started = std::chrono::steady_clock::now();
  std::string where;
  try {
    if (command.store.redis) {
      RedisStore::Seed(command.store.redisAddress, command.count, command.seed, command.maxPoints);
      where = "Redis at " + command.store.redisAddress.host + ":" + std::to_string(command.store.redisAddress.port);
    } else {
      where = command.store.db.empty() ? SqliteStore::DefaultPath() : command.store.db;
      SqliteStore::Seed(where, command.count, command.seed, command.maxPoints);
    }
  } catch (const std::exception& e) {
    std::cerr << "rummy-rank-seed: " << e.what() << "\n";
    return 1;
  }
  std::printf("rummy-rank-seed: %lld installations into %s in %.2f s\n", static_cast<long long>(command.count),
              where.c_str(), std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  return 0;
}
