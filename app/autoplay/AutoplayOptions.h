// The command line of an autoplay run: --autoplay [--games N] [--seed S] [--trace FILE]
// [--speed fast|normal|slow] [--preferences FILE] [--players N] [--opponents classic|strong]
// [--record DIR]. The other arguments are the
// program's and the engine's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menus/GameConfigDialogController.h"

namespace rummy::autoplay {

struct AutoplayOptions {
  bool enabled = false;
  int32_t games = 1;
  std::optional<uint64_t> seed;  // none: taken from the clock
  std::optional<std::string> traceFile;
  // The pace of the table for the run; none keeps the store's default, the normal pace.
  std::optional<GameConfigDialogController::Speed> speed;
  std::optional<std::string> preferencesFile;  // none: a temporary store, removed at the end
  // All players at the table, 2 to 4; none keeps the store's setting.
  std::optional<int32_t> players;
  // The computer opponents; none keeps the store's setting.
  std::optional<GameConfigDialogController::Opponents> opponents;
  // A folder to write the record of each game into.
  std::optional<std::string> recordFolder;
};

struct AutoplayArguments {
  AutoplayOptions options;
  std::vector<char*> rest;  // the arguments that are not autoplay options, in their order
  std::string error;        // empty when the autoplay options are good
};

// Takes the autoplay options out of `args` (the program name first, which stays in `rest`).
AutoplayArguments TakeAutoplayOptions(const std::vector<char*>& args);

extern const char* const kAutoplayUsage;

// The software rasterizer's drawing threads of a headless autoplay run.
constexpr int kHeadlessRasterizerThreads = 1;

}  // namespace rummy::autoplay
