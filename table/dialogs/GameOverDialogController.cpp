/*
 * Presents the result of a finished round and holds the callback that leads on until the player
 * confirms. ShowDialog reads the recorded game state, fills the winner's line and one row per
 * player, and adds the game's total when the game is closed. DialogConfirmed hides the dialog and
 * then hands control to the stored callback. Widgets that are not set are skipped.
 */
#include "table/dialogs/GameOverDialogController.h"

#include <cstdio>
#include <utility>

#include "menus/DialogController.h"
#include "menus/I18nText.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

// Hidden by scale, so the object itself stays active.
void GameOverDialogController::Awake() { object().localScale = {0, 0, 1}; }

std::string GameOverDialogController::FormatPoints(int32_t points) {
  char text[16];
  // The sign counts towards the three places, so -5 becomes "-05". The longest int32_t has 11
  // characters and fits the buffer with its terminator.
  std::snprintf(text, sizeof text, "%03d", points);
  return text;
}

std::string GameOverDialogController::PlayerName(int32_t playerIndex) {
  if (playerIndex == 0) return I18nText::GetI18nString("you");
  return I18nText::GetI18nString("player_n", std::to_string(playerIndex + 1));
}

void GameOverDialogController::ShowDialog(const core::GameState& state, std::function<void()> closeCallback,
                                          int32_t roundWinner, bool isNewBestScore) {
  const auto& results = state.players[0].roundPoints;
  // Player 0 must exist. Without a result for that player nothing changes, and a callback stored
  // earlier stays.
  if (results.empty()) return;
  if (auto* dialog = object().GetComponent<DialogController>()) dialog->Show();
  _callback = std::move(closeCallback);
  ShowWinner(roundWinner);
  // Has to come before the colour below: row 0's points are also `pointsText`, and ShowRows paints
  // them good or ink. The local player's own result is then repainted good or bad.
  ShowRows(state, roundWinner);
  // A round that another player won is never shown in the colour of a win, whatever it earned.
  if (pointsText) pointsText->color = roundWinner == 0 && results.back() > 0 ? goodColor : badColor;
  const bool lastRound = state.IsGameClosed();
  if (gameTotal) gameTotal->SetActive(lastRound);
  if (gameTotalText) gameTotalText->text = std::to_string(state.players[0].RoundPointsSum());
  if (newBestScore) newBestScore->SetActive(lastRound && isNewBestScore);
}

void GameOverDialogController::ShowWinner(int32_t roundWinner) {
  if (winnerText) {
    if (roundWinner == 0)
      winnerText->text = I18nText::GetI18nString("you_went_out");
    else if (roundWinner > 0)
      winnerText->text = I18nText::GetI18nString("player_went_out", std::to_string(roundWinner + 1));
    else
      winnerText->text = I18nText::GetI18nString("nobody_went_out");
  }
  if (winnerAvatar) {
    // A negative winner means that nobody went out: the avatar is hidden and its sprite left
    // alone.
    winnerAvatar->object().SetActive(roundWinner >= 0);
    if (roundWinner >= 0 && avatarImages) winnerAvatar->sprite = avatarImages->Get(roundWinner);
  }
}

void GameOverDialogController::ShowRows(const core::GameState& state, int32_t roundWinner) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PlayerRow& row = rows[i];
    // The index is tested first, so a table with fewer players than rows hides the spare rows
    // without reading past the players.
    const bool shown = i < state.players.size() && !state.players[i].roundPoints.empty();
    if (row.row) row.row->SetActive(shown);
    if (!shown) continue;
    const auto index = static_cast<int32_t>(i);
    if (row.avatar && avatarImages) row.avatar->sprite = avatarImages->Get(index);
    if (row.name) {
      row.name->text = PlayerName(index);
      row.name->bold = index == roundWinner;
    }
    if (row.points) {
      row.points->text = FormatPoints(state.players[i].roundPoints.back());
      row.points->color = index == roundWinner ? goodColor : inkColor;
    }
  }
}

void GameOverDialogController::DialogConfirmed() {
  if (auto* dialog = object().GetComponent<DialogController>()) dialog->HideImpl();
  // The member is emptied before the call, so a second confirmation runs nothing, and the callback
  // may open the dialog again with a new one without having it wiped afterwards.
  if (auto callback = std::exchange(_callback, nullptr)) callback();
}

}  // namespace rummy
