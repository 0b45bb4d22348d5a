// A game dealt by a rank server: the server hands out a deal (a 64-bit number it drew), and
// every shuffle of the game is the deal's (core::SeededShuffles) and its generator starts from
// the deal, so that the game's luck is the server's choice, not the device's. The server then
// checks a record's orders and first generator against the deal it handed out.
#pragma once

#include <cstdint>
#include <string>

#include "core/Random.h"
#include "record/GameRecord.h"
#include "rules/GameState.h"

namespace rummy::record {

// The game's generator as the first round of the game of `deal` begins.
zolb::core::Random::State DealGenerator(uint64_t deal);

// A new game of `players` dealt by `deal`; its shuffles are the deal's while `shuffles` lives
// (the caller's scope, which then also covers the shuffles of the rest of the game).
core::GameState DealServerGame(int32_t players, uint64_t deal, const core::SeededShuffles& shuffles);

// The shuffles a record holds, in the order they were made.
std::size_t ShufflesMade(const GameRecord& record);

// Empty when `record` was played from `deal`: its first generator is the deal's and each of
// its shuffles, in the order they were made, is the deal's; otherwise where it is not.
std::string CheckDealtBy(const GameRecord& record, uint64_t deal);

}  // namespace rummy::record
