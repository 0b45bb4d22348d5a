/*
 * Opens the round-end dialog with the local player's latest result and runs a callback on
 * confirmation. ShowDialog stores the callback and DialogConfirmed takes it out, so it runs once
 * per showing.
 */
#include "table/GameOverDialogController.h"

#include <cstdio>
#include <utility>

#include "platform/engine/SceneObject.h"
#include "menus/DialogController.h"

namespace rummy {

void GameOverDialogController::Awake() { object().localScale = {0, 0, 1}; }

std::string GameOverDialogController::FormatPoints(int32_t points) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", points);
  return text;
}

void GameOverDialogController::ShowDialog(const core::GameState& state, std::function<void()> closeCallback,
                                          bool isNewBestScore) {
  const auto& results = state.players[0].roundPoints;
  // Without a result the callback is neither stored nor run.
  if (results.empty()) return;
  if (auto* dialog = object().GetComponent<DialogController>()) dialog->Show();
  _callback = std::move(closeCallback);
  const int32_t points = results.back();
  if (pointsText) {
    pointsText->text = FormatPoints(points);
    // A result of 0 counts as bad.
    pointsText->color = points > 0 ? goodColor : badColor;
  }
  if (newBestScore) newBestScore->SetActive(isNewBestScore);
}

void GameOverDialogController::DialogConfirmed() {
  if (auto* dialog = object().GetComponent<DialogController>()) dialog->HideImpl();
  // Emptied before the call, so the callback may itself show the dialog again with a new one.
  if (auto callback = std::exchange(_callback, nullptr)) callback();
}

}  // namespace rummy
