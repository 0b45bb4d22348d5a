// The end of a round on the table, when a player has gone out or the round is at its dead end
// (an empty table and one-card hands): the round is closed in the model and recorded (points,
// world-rank points, the saved game, at the game's end the statistics and the score board),
// the round-end dialog shows the local player's result, and after a forced interstitial the
// game summary follows. From then on the table has no game state and does nothing.
#include <algorithm>
#include <optional>

#include "ads/AdMediator.h"
#include "helpers/view/RectInWorldCoordinates.h"
#include "platform/engine/Camera.h"
#include "menus/records/GlobalPlayerRankController.h"
#include "menus/records/PlayerStatisticsController.h"
#include "menus/records/ScoreBoardController.h"
#include "menus/scenes/SceneLoader.h"
#include "table/points/AnimatedCounterController.h"
#include "table/views/CardController.h"
#include "table/views/CardGroupController.h"
#include "table/presentation/GameController.h"
#include "table/dialogs/GameOverDialogController.h"
#include "table/views/OtherPlayerController.h"

namespace rummy {

namespace {

// The forced interstitial of the round end, then the summary; at once when no ad is shown.
void ShowInterstitialThenSummary(const core::GameState& closed) {
  const auto showSummary = [closed] { SceneLoader::LoadGameStatsScene({closed}); };
  if (!zolb::AdMediator::AdMediator::ShowInterstitial(0, true, showSummary)) showSummary();
}

constexpr float kRevealedHandsSeconds = 1.6f;

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

}  // namespace

std::shared_ptr<engine::Sequence> GameController::RevealHands(int32_t roundWinner) {
  auto sequence = engine::Tweens::NewSequence();
  // The hands cover no card of the groups, which stand where the last refresh laid them, and
  // stay on the groups' places, above the local player's hand.
  std::vector<engine::Rect> covered;
  std::optional<engine::Rect> places;
  for (const CardGroupController* view : cardGroups) {
    const engine::Rect place =
        RectInWorldCoordinates(*view->object().GetComponent<engine::RectTransform>(), *engine::Camera::main());
    places = places ? Union(*places, place) : place;
    if (!view->Group()) continue;
    for (const CardController* card : view->cards) {
      const engine::Bounds b = card->bounds();
      covered.push_back({b.min().x, b.min().y, b.size().x, b.size().y});
    }
  }
  for (OtherPlayerController* other : otherPlayers) {
    const auto index = static_cast<std::size_t>(other->playerIndex);
    if (other->playerIndex == roundWinner || index >= game()->players.size()) continue;
    sequence->Insert(0, other->RevealCards(_cards.Show(game()->players[index].cards), covered, places.value_or(engine::Rect{}),
                                             cardAnimationDuration));
  }
  return sequence;
}

void GameController::CheckGameOver() {
  if (!game() || !game()->IsRoundOver()) return;
  const GameState& state = *game();
  const int32_t winner = state.RoundWinnerPlayerIndex();
  _computerTurns.RoundClosed();
  auto sequence = engine::Tweens::NewSequence();
  sequence->Insert(0, RevealHands(winner));
  if (winner == 0) {
    std::vector<int32_t> handValues;
    for (std::size_t i = 1; i < state.players.size(); ++i)
      handValues.push_back(GameState::ComputeCardScorePoints(state.players[i].cards));
    sequence->Insert(0, AnimateRoundEndPoints(handValues));
  }
  _session.CloseRound();
  const auto& results = state.players[0].roundPoints;
  const int32_t result = results.empty() ? 0 : results.back();
  if (scoreCounter) scoreCounter->targetValue = result;
  for (OtherPlayerController* other : otherPlayers) other->ShowRoundScore(state);
  v2::scripts::GlobalPlayerRankController::SetPlayerPoints(v2::scripts::GlobalPlayerRankController::PlayerPoints() +
                                                           result);
  _session.Save();
  bool newBestScore = false;
  if (state.IsGameClosed()) {
    if (state.PlayerWithMostPoints() != 0)
      PlayerStatisticsController::IncGamesLost();
    else
      PlayerStatisticsController::IncGamesWon();
    newBestScore = ScoreBoardController::UpdateScores(state);
  }
  // A moment to see the hands before the dialog covers the table.
  if (sequence->duration() < kRevealedHandsSeconds) sequence->AppendInterval(kRevealedHandsSeconds - sequence->duration());
  sequence->AppendCallback([dialog = gameOverDialogController, shown = state, winner, newBestScore] {
    if (dialog) dialog->ShowDialog(shown, [shown] { ShowInterstitialThenSummary(shown); }, winner, newBestScore);
  });
  _session.LeaveClosedRound();
}

}  // namespace rummy
