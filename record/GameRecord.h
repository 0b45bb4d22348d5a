// The record of one game: how it was dealt and every seat's moves, turn by turn, in the order
// they were made, so that the rules and the computer players can play it again (GameReplay)
// and a server can see what happened. Its text form is JSON lines (GameRecordJson, described
// in docs/game-record.md).
//
// Randomness is carried, not re-drawn: the orders of every shuffle of the cards (the new
// stock, each deal, each refill of the stock, also those inside a computer player's search)
// and the state of the game's generator at each deal. The local player's helped stock draw
// and the computer players' choice of discard follow from that generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "rules/CardShuffles.h"
#include "rules/Move.h"

namespace rummy::record {

inline constexpr int32_t RECORD_VERSION = 1;

// Who plays a seat's turn: a person at the table, or one of the computer players.
enum class Player { Person, Classic, Strong };

// The start of a round: the orders of its shuffles (two for the first round, the new stock
// and the deal; one for each later round) and the generator as the round begins.
struct Deal {
  int32_t round = 1;
  std::vector<core::CardOrder> shuffles;
  zolb::core::Random::State rnd{};
};

// One step of a person's turn: a move, or the undo of the step before it.
struct Step {
  bool undo = false;
  core::Move move;
};

struct Turn {
  int32_t round = 1;
  int32_t turn = 0;  // counted from 0 within the game
  int32_t seat = 0;
  Player player = Player::Person;
  // A computer player's turn restricted to the stock draw: the simulator's way of breaking a
  // circle of discard-pile draws.
  bool stockOnly = false;
  std::vector<Step> steps;  // a computer player's moves have no undo
  std::vector<core::CardOrder> shuffles;  // of the draw, or of the computer player's search
};

// A finished round: each player's score of it, and the cards' order of the next deal follows
// in the next Deal.
struct RoundEnd {
  int32_t round = 1;
  std::vector<int32_t> points;
};

struct GameEnd {
  std::vector<int32_t> totals;
  int32_t winner = 0;
};

struct GameRecord {
  int32_t version = RECORD_VERSION;
  int32_t players = 4;
  std::optional<uint64_t> seed;  // the simulator's or autoplay's seed, when there is one
  std::optional<int32_t> game;   // the game's number in a run of the simulator or autoplay
  // The deal a rank server handed out for the game, when it was dealt by one (ServerDeal.h).
  std::optional<uint64_t> deal;
  std::vector<Deal> deals;
  std::vector<Turn> turns;
  std::vector<RoundEnd> roundEnds;
  std::optional<GameEnd> end;  // none while the game is being played
};

std::string_view PlayerName(Player player);
std::optional<Player> PlayerNamed(std::string_view name);

}  // namespace rummy::record
