// The board of best game totals: the stored list under "scores" (compact JSON), how a finished
// game's totals are merged into it, and the "ScoreBoard" scene's view of it.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Json.h"
#include "rules/GameState.h"

namespace rummy {

class ScoreRowController;
struct AvatarImages;

// Orders two score references by their score; none sorts first.
struct ScoreRelationalComparer;

class ScoreBoardController : public engine::Behaviour {
 public:
  static constexpr const char* SCORES_KEY = "scores";
  static constexpr std::size_t MAX_SCORES = 10;

  struct Score {
    int playerIndex = 0;
    int score = 0;
    static const ScoreRelationalComparer& ScoreComparer();
    bool operator==(const Score&) const = default;
  };

  struct Scores {
    std::vector<Score> scores;
  };

  // Scene data.
  std::vector<ScoreRowController*> rows;
  std::shared_ptr<AvatarImages> avatarImages;

  // The stored list; empty when absent. Fails with engine::JsonError on a text that is not a
  // stored list.
  static std::vector<Score> LoadScores();
  static void SaveScores(const std::vector<Score>& scores);
  // The ten highest distinct totals of both lists, highest first; of equal totals the entry
  // with the lower player index stays.
  static std::vector<Score> MergeScores(const std::vector<Score>& a, const std::vector<Score>& b);
  // Records the game's totals. True when the local player's total beats every stored total
  // (on an empty board: when it is above 0). An unreadable stored list is logged and kept.
  static bool UpdateScores(const core::GameState& gameState);

  // The back button.
  void LoadMainMenuScene();

 protected:
  // Hides every row, then shows one per stored entry from the top.
  void Start() override;
};

struct ScoreRelationalComparer {
  int Compare(const ScoreBoardController::Score* x, const ScoreBoardController::Score* y) const;
};

}  // namespace rummy

namespace rummy {
ENGINE_JSON_FIELDS(ScoreBoardController::Score, playerIndex, score)
ENGINE_JSON_FIELDS(ScoreBoardController::Scores, scores)
}  // namespace rummy
