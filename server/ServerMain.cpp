// rummy-rank-server: the world-rank service the game reports its points to (see RankServer.h
// and the README).
// Runs until SIGINT or SIGTERM; one log line at start, at stop and per error.
#include <csignal>
#include <cstdio>
#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "core/CommandLine.h"
#include "core/Log.h"
#include "server/Options.h"
#include "server/RankServer.h"
#include "server/RedisStore.h"
#include "server/ServerLog.h"
#include "server/SqliteStore.h"

using namespace rummy::rank;

int main(int argc, char** argv) {
  ServerCommand command;
  const std::vector<std::string> arguments = zolb::core::GnuArguments(argc, argv);
  if (zolb::core::HasOption(arguments, "--help")) {
    std::cout << SERVER_USAGE;
    return 0;
  }
  if (zolb::core::HasOption(arguments, "--version")) {
    zolb::core::WriteVersion(std::cout, "rummy-rank-server");
    return 0;
  }
  try {
    command = ParseServerCommand(arguments);
  } catch (const std::invalid_argument& e) {
    zolb::core::WriteUsageError(std::cerr, "rummy-rank-server", e.what());
    return zolb::core::kUsageExitCode;
  }
  // The signals that stop the server are taken by sigwait below, in the main thread only: block
  // them before any thread starts, so that every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  // The replays run the computer players, whose search tells every turn it found: the log
  // keeps the server's own lines and every warning, not that chatter.
  zolb::core::Log::SetSink([](zolb::core::LogLevel level, std::string_view line) {
    if (level == zolb::core::LogLevel::Debug || (level == zolb::core::LogLevel::Info && !line.starts_with("rummy-rank-server: ")))
      return;
    std::cerr << "[" << zolb::core::Log::LevelName(level) << "] " << line << '\n';
  });

  try {
    std::vector<std::unique_ptr<RankStore>> stores;
    std::ostringstream description;
    const auto started = std::chrono::steady_clock::now();
    if (command.store.redis) {
      for (int i = 0; i < command.store.redisConnections; ++i)
        stores.push_back(std::make_unique<RedisStore>(command.store.redisAddress));
      const RedisAddress& a = command.store.redisAddress;
      description << stores.front()->Count() << " installations in Redis at " << a.host << ":" << a.port << " key "
                  << a.key;
    } else {
      const std::string path = command.store.db.empty() ? SqliteStore::DefaultPath() : command.store.db;
      auto store = std::make_unique<SqliteStore>(path);
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f", store->LoadSeconds());
      description << store->Count() << " installations in " << path << " (loaded in " << seconds << " s)";
      stores.push_back(std::move(store));
    }
    RankServer server(command.server, std::move(stores));
    server.Start();
    std::string urls;
    for (const std::string& url : server.Urls()) urls += (urls.empty() ? "" : " ") + url;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    LogInfo("ranking " + description.str() + "; listening on " + urls + " (ready in " + seconds + " s)");
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    if (const GameCounts games = server.Games(); games.ranked + games.unranked + games.refused > 0)
      LogInfo("games since the start: " + std::to_string(games.ranked) + " ranked, " + std::to_string(games.unranked) +
              " unranked, " + std::to_string(games.refused) + " refused; " + std::to_string(games.replayed) +
              " records replayed");
    LogInfo(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
  } catch (const std::exception& e) {
    LogError(e.what());
    return 1;
  }
  return 0;
}
