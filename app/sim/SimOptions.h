// The command line of rummy-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rummy::sim {

struct SimOptions {
  int32_t games = 1;
  int32_t players = 4;
  std::optional<uint64_t> seed;  // none: taken from the clock
  bool json = false;
  bool help = false;
  std::optional<std::string> traceFile;
  // A folder to write each game's record into, one file a game.
  std::optional<std::string> recordFolder;
  // A record file, or a folder of them, to replay instead of playing games.
  std::optional<std::string> replayPath;
  // A rank server's URL to report each game to, as the game does (RankReporter.h).
  std::optional<std::string> reportUrl;
  int32_t maxTurns = 1000;  // turns of one round before the game counts as stalled
  // Seats (player indices, as the table and the JSON lines number them) played by the strong
  // opponent; every other seat plays the classic search.
  std::vector<int32_t> strongSeats;
  // One strong seat that moves round the table: seat i modulo the players in game i.
  bool strongRotates = false;

  // The strong seats of game `game` of the run.
  std::vector<int32_t> StrongSeatsOf(int32_t game) const;
};

struct ParsedOptions {
  SimOptions options;
  std::string error;  // empty when the command line is good
};

// Parses the arguments after the program name.
ParsedOptions ParseSimOptions(std::span<const std::string_view> args);

extern const std::string_view kSimUsage;

}  // namespace rummy::sim
