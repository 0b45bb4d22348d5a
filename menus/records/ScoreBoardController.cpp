/*
 * Loads, merges and shows the best totals, kept as JSON in the preferences. UpdateScores()
 * compares the local total with the stored list before it saves the merged one, and Start() reads
 * the same list into the rows. LoadScores() lets a parse error out; both callers catch it, and
 * UpdateScores() then returns before saving.
 */
#include "menus/records/ScoreBoardController.h"

#include <algorithm>

#include "core/Log.h"
#include "menus/records/AvatarImages.h"
#include "menus/records/ScoreRowController.h"
#include "menus/scenes/SceneLoader.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"

namespace rummy {

using Score = ScoreBoardController::Score;

const ScoreRelationalComparer& Score::ScoreComparer() {
  static const ScoreRelationalComparer comparer;
  return comparer;
}

int ScoreRelationalComparer::Compare(const Score* x, const Score* y) const {
  // Covers two nulls as well, so at most one pointer is null in the tests below.
  if (x == y) return 0;
  if (y == nullptr) return 1;
  if (x == nullptr) return -1;
  // Gives 1, 0 or -1 without a subtraction of scores that could overflow: 30 against 50 gives 0 -
  // 1 = -1.
  return (x->score > y->score) - (x->score < y->score);
}

std::vector<Score> ScoreBoardController::LoadScores() {
  const std::string text = engine::PlayerPrefs::GetString(SCORES_KEY, "");
  if (text.empty()) return {};
  return engine::JsonUtility::FromJson<Scores>(text).scores;
}

void ScoreBoardController::SaveScores(const std::vector<Score>& scores) {
  engine::PlayerPrefs::SetString(SCORES_KEY, engine::JsonUtility::ToJson(Scores{scores}));
}

std::vector<Score> ScoreBoardController::MergeScores(const std::vector<Score>& a, const std::vector<Score>& b) {
  std::vector<Score> merged = a;
  merged.insert(merged.end(), b.begin(), b.end());
  std::sort(merged.begin(), merged.end(), [](const Score& x, const Score& y) {
    // Player 2 with 120 and player 0 with 90, merged with player 0's 120, sort to 120 (0), 120
    // (2), 90 (0); the second 120 is then dropped.
    if (x.score != y.score) return x.score > y.score;
    return x.playerIndex < y.playerIndex;
  });
  // Sorted, so equal totals stand together with the lowest player index first.
  merged.erase(std::unique(merged.begin(), merged.end(),
                           [](const Score& x, const Score& y) { return x.score == y.score; }),
               merged.end());
  // Cut after the duplicates are gone, or equal totals would push out lower distinct ones.
  if (merged.size() > MAX_SCORES) merged.resize(MAX_SCORES);
  return merged;
}

bool ScoreBoardController::UpdateScores(const core::GameState& gameState) {
  std::vector<Score> stored;
  try {
    stored = LoadScores();
  } catch (const std::exception& e) {
    zolb::core::Log::Exception(std::string("Score list unreadable, game not recorded: ") + e.what());
    return false;
  }
  std::vector<Score> fresh;
  for (std::size_t i = 0; i < gameState.players.size(); ++i) {
    // The position in players becomes the stored playerIndex, by which Start() picks the avatar.
    fresh.push_back({static_cast<int>(i), gameState.players[i].RoundPointsSum()});
  }
  const int localTotal = fresh.empty() ? 0 : fresh[0].score;
  bool newBest;
  if (stored.empty()) {
    newBest = localTotal > 0;
  } else {
    const auto best = std::max_element(stored.begin(), stored.end(),
                                       [](const Score& x, const Score& y) { return x.score < y.score; });
    // Strictly greater: equalling the best total is no new best.
    newBest = localTotal > best->score;
  }
  SaveScores(MergeScores(stored, fresh));
  return newBest;
}

void ScoreBoardController::LoadMainMenuScene() { SceneLoader::LoadMainMenuScene(); }

void ScoreBoardController::Start() {
  // Hidden before loading, so an unreadable list leaves no unfilled rows on view.
  for (ScoreRowController* row : rows) row->object().SetActive(false);
  std::vector<Score> scores;
  try {
    scores = LoadScores();
  } catch (const std::exception& e) {
    zolb::core::Log::Exception(std::string("Score list unreadable: ") + e.what());
    return;
  }
  for (std::size_t i = 0; i < scores.size() && i < rows.size(); ++i) {
    rows[i]->object().SetActive(true);
    rows[i]->ShowScore(scores[i].score, avatarImages ? avatarImages->Get(scores[i].playerIndex) : nullptr);
  }
}

}  // namespace rummy
