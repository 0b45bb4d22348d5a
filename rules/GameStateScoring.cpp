// Going out, the round-end bonus, the dead end, closing a round, and the end and winner of a game.
#include <algorithm>
#include <stdexcept>

#include "rules/GameState.h"

namespace rummy::core {

using Reason = EarnedPoints::Reason;

int32_t GameState::ComputeCardScorePoints(std::span<const Card> cards) {
  int32_t sum = 0;
  for (const Card& card : cards) sum += card.Points();
  return sum;
}

// Gives -1 while a group on the table is incomplete, even if a hand is already empty. An empty
// table passes that test, so then the first empty hand alone decides.
int32_t GameState::RoundWinnerPlayerIndex() const {
  if (!AreAllGroupsComplete()) return -1;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (players[i].cards.empty()) return static_cast<int32_t>(i);
  }
  return -1;
}

Player* GameState::RoundWinner() {
  const int32_t index = RoundWinnerPlayerIndex();
  return index < 0 ? nullptr : &players[static_cast<std::size_t>(index)];
}

// Called once a card has left a hand, by MoveCardToGroup and DiscardCard. The bonus belongs to no
// card, so it is recorded with card id 0.
void GameState::CheckForRoundEnd() {
  const int32_t winner = RoundWinnerPlayerIndex();
  if (winner < 0) return;
  RecordEarnedPoints(Reason::ROUND_END, EarnedPoints::POINTS_4_REASON.at(Reason::ROUND_END), 0, winner);
}

bool GameState::IsDeadEnd() const {
  if (!groups.empty() || RoundWinnerPlayerIndex() >= 0) return false;
  return std::all_of(players.begin(), players.end(), [](const Player& p) { return p.cards.size() <= 1; });
}

// Points are stored before InitNewGameRound, which sets them to 0 and takes the hands back into
// the stock.
void GameState::FinalizeGameRound() {
  const int32_t winner = RoundWinnerPlayerIndex();
  if (winner < 0) {
    if (!IsDeadEnd()) throw std::logic_error("FinalizeGameRound without a round winner");
    for (Player& player : players) player.roundPoints.push_back(player.points);
    InitNewGameRound();
    return;
  }
  int32_t leftInHands = 0;
  for (std::size_t i = 0; i < players.size(); ++i) {
    Player& player = players[i];
    leftInHands += ComputeCardScorePoints(player.cards);
    if (static_cast<int32_t>(i) != winner) player.roundPoints.push_back(player.points);
  }
  Player& winning = players[static_cast<std::size_t>(winner)];
  // Stored after the loop, when the other hands have been counted; the winner's own is empty and
  // adds 0. With 80 points and hands worth 12 and 5 left over, the winner gets 97.
  winning.roundPoints.push_back(winning.points + leftInHands);
  InitNewGameRound();
}

// Player 0 stands for all, as FinalizeGameRound adds one entry to each player.
bool GameState::IsGameClosed() const {
  return !players.empty() && static_cast<int32_t>(players[0].roundPoints.size()) >= MAX_GAME_ROUNDS;
}

// A tie goes to the lowest index; without a sum above 0 the result is 0.
int32_t GameState::PlayerWithMostPoints() const {
  int32_t best = 0;
  int32_t bestIndex = 0;
  for (std::size_t i = 0; i < players.size(); ++i) {
    const int32_t total = players[i].RoundPointsSum();
    if (total > best) {
      best = total;
      bestIndex = static_cast<int32_t>(i);
    }
  }
  return bestIndex;
}

}  // namespace rummy::core
