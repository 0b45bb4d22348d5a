/*
 * Fills one row of the score table from a game state. To colour a single value, UpdateState
 * collects the same column over all players and compares the value with the column's extremes, so
 * a row does not depend on the other rows having been refreshed. The totals go through the same
 * ranking, which also decides who wears the laurels.
 */
#include "summary/PlayerPointSummaryController.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/SceneObject.h"

namespace {

// Colours a label as the best of its column (also when all are equal) or as the worst.
// Returns whether it is the best.
bool ColourByRank(engine::Text& label, int32_t value, const std::vector<int32_t>& column, engine::Color best,
                  engine::Color worst) {
  // An empty column has no extremes, and the iterators below could not be dereferenced.
  if (column.empty()) return false;
  const auto [low, high] = std::minmax_element(column.begin(), column.end());
  // In a column of 50, 20 and -10 the 50 gets the best colour and the -10 the worst, while the 20
  // leaves its label's colour alone.
  if (value >= *high) {
    label.color = best;
    return true;
  }
  if (value <= *low) label.color = worst;
  return false;
}

}  // namespace

void PlayerPointSummaryController::OnEnable() {
  // The row's place among its siblings picks the avatar, so the order of the rows under their
  // parent matters.
  if (image && AvatarImages) image->sprite = AvatarImages->Get(object().GetSiblingIndex());
}

std::string PlayerPointSummaryController::Format(int32_t value, int digits) {
  char text[24];
  // The width includes a minus sign: -5 with 4 digits becomes "-005".
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

std::vector<int32_t> PlayerPointSummaryController::PlayerPointsFromSameRound(
    const std::vector<rummy::core::Player>& players, int round) {
  std::vector<int32_t> column;
  // Players without this round are skipped, so a position in the column is not necessarily a
  // player index.
  for (const auto& player : players)
    if (round < static_cast<int>(player.roundPoints.size()))
      column.push_back(player.roundPoints[static_cast<std::size_t>(round)]);
  return column;
}

std::vector<int32_t> PlayerPointSummaryController::PlayerPointsSum(const std::vector<rummy::core::Player>& players) {
  std::vector<int32_t> sums;
  for (const auto& player : players) sums.push_back(player.RoundPointsSum());
  return sums;
}

void PlayerPointSummaryController::UpdateState(const rummy::core::GameState& gameState, int playerIndex) {
  // With 3 players, index 3 gives 3 < 4 and the row is hidden.
  if (static_cast<int>(gameState.players.size()) < playerIndex + 1) {
    object().SetActive(false);
    return;
  }
  const rummy::core::Player& player = gameState.players[static_cast<std::size_t>(playerIndex)];
  int32_t sum = 0;
  for (std::size_t r = 0; r < player.roundPoints.size() && r < points.size(); ++r) {
    const int32_t v = player.roundPoints[r];
    sum += v;
    ColourByRank(*points[r], v, PlayerPointsFromSameRound(gameState.players, static_cast<int>(r)), colorBestPoints,
                 colorWorstPoints);
    points[r]->text = Format(v, 4);
  }
  // Rounds not played yet stay empty.
  for (std::size_t r = player.roundPoints.size(); r < points.size(); ++r) points[r]->text.clear();
  // Taken off first, so that a refresh removes them from a player who has lost the lead. Players
  // tied for the highest total each get them.
  if (laurels) laurels->object().SetActive(false);
  if (pointsSum) {
    // Before the first round nobody leads.
    if (!player.roundPoints.empty() &&
        ColourByRank(*pointsSum, sum, PlayerPointsSum(gameState.players), colorBestPoints, colorWorstPoints) &&
        laurels)
      laurels->object().SetActive(true);
    pointsSum->text = Format(sum, 5);
  }
}
