/*
 * Fills one score row: the total as text, and the avatar, which is hidden when no sprite is given.
 */
#include "menus/records/ScoreRowController.h"

#include <cstdlib>

#include "platform/engine/SceneObject.h"

namespace rummy {

std::string ScoreRowController::FormatScore(int score) {
  // Widened before the absolute value is taken, so the lowest int does not overflow; -42 gives
  // "42", then "0042", then "-0042".
  std::string digits = std::to_string(std::llabs(static_cast<long long>(score)));
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return score < 0 ? "-" + digits : digits;
}

void ScoreRowController::ShowScore(int score, std::shared_ptr<engine::Sprite> sprite) {
  scoreLabel->text = FormatScore(score);
  if (!sprite) {
    image->object().SetActive(false);
    return;
  }
  image->object().SetActive(true);
  image->sprite = std::move(sprite);
}

}  // namespace rummy
