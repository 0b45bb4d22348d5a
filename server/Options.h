// The command lines of rummy-rank-server and rummy-rank-seed, read into options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/RankServer.h"
#include "server/RedisStore.h"

namespace rummy::rank {

struct StoreChoice {
  std::string db;  // SQLite file; empty: the default file (unless Redis is chosen)
  bool redis = false;
  RedisAddress redisAddress;
  int redisConnections = 4;
};

struct ServerCommand {
  ServerOptions server;
  StoreChoice store;
  bool help = false;
};

struct SeedCommand {
  StoreChoice store;
  int64_t count = 1000000;
  uint64_t seed = 1;
  int32_t maxPoints = 1000000;
  bool help = false;
};

// Throw std::invalid_argument with a readable message for a bad command line.
ServerCommand ParseServerCommand(const std::vector<std::string>& arguments);
SeedCommand ParseSeedCommand(const std::vector<std::string>& arguments);

extern const char* const SERVER_USAGE;
extern const char* const SEED_USAGE;

}  // namespace rummy::rank
